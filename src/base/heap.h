#pragma once

#include <cstddef>

namespace quenro {

// Lets the allocator keep the memory of one large document for the next. Otherwise it goes back to the system each
// time, and faulting it in again costs as much as reading the document. Call it once, before any thread starts.
void keep_freed_memory();

// Prepares the heap to grow by about this much in huge pages, which costs a fraction of faulting in small ones.
// Only what is then used takes memory, but none is ever given back: for a command that does one job and ends.
void expect_heap_growth(std::size_t bytes);

}  // namespace quenro
