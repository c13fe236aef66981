#include "base/heap.h"

#include <malloc.h>

namespace quenro {

// These are the highest values that glibc's own adjustment reaches, once it has seen a large enough block freed.
void keep_freed_memory() {
    constexpr int largest_heap_block = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    mallopt(M_TRIM_THRESHOLD, 2 * largest_heap_block);
}

}  // namespace quenro
