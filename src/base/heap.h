#pragma once

namespace quenro {

// Lets the allocator keep the memory of one large document for the next. Otherwise it goes back to the system each
// time, and faulting it in again costs as much as reading the document. Call it once, before any thread starts.
void keep_freed_memory();

}  // namespace quenro
