#include "base/heap.h"

#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace quenro {

// The thresholds are the highest values that glibc's own adjustment reaches, once it has seen a large enough block
// freed.
void keep_freed_memory() {
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    mallopt(M_TRIM_THRESHOLD, 2 * largest_heap_block);
    // A document's tree frees small blocks by the hundred thousand. Merged as each is freed, while it is still in the
    // processor's cache, they cost far less than in the one pass over all of them that the next large block would make.
    mallopt(M_MXFAST, 0);
}

// A block that is advised and freed again stays part of the heap, and later allocations are cut from it.
void expect_heap_growth(std::size_t bytes) {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    // Small blocks freed by the million are merged at once, while they are still in the processor's cache.
    mallopt(M_MXFAST, 0);

    void* block = nullptr;
    if (posix_memalign(&block, static_cast<std::size_t>(getpagesize()), bytes) != 0) return;
    madvise(block, bytes, MADV_HUGEPAGE);
    std::free(block);
}

}  // namespace quenro
