#pragma once

#include <cstddef>

namespace quenro {

// A larger block gets pages of its own, which take memory only once they are used and go back when it is freed.
inline constexpr std::size_t largest_heap_block = 32 << 20;

// Lets the allocator keep the memory of one large document for the next. Otherwise it goes back to the system each
// time, and faulting it in again costs as much as reading the document. Small blocks are merged as they are freed.
// Call it once, before any thread starts.
void keep_freed_memory();

// Prepares the heap to grow by about this much in huge pages, which costs a fraction of faulting in small ones.
// Only what is then used takes memory, but none is ever given back: for a command that does one job and ends.
void expect_heap_growth(std::size_t bytes);

}  // namespace quenro
