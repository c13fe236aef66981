// What a lack of memory does to grouped writes and to the copy of the log: every allocation of a write's thread fails
// in turn, wherever it lies.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <new>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "db/db.h"
#include "db/settings.h"
#include "support/results.h"
#include "support/scratch.h"

// A sanitizer brings an allocator of its own, which this can't take the place of.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ALLOCATOR_IS_THE_SANITIZERS
#endif
#endif

namespace {

// The allocations of this thread that succeed before one fails; none fails while it is negative.
thread_local int64_t allocations_before_failure = -1;

#ifndef ALLOCATOR_IS_THE_SANITIZERS

void* allocate(std::size_t size) {
    if (allocations_before_failure >= 0 && allocations_before_failure-- == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

#endif

}  // namespace

#ifndef ALLOCATOR_IS_THE_SANITIZERS
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
#endif

namespace quenro {
namespace {

using namespace std::chrono_literals;

struct WriteOfAKind {
    std::string_view kind;
    DbResult<> (*write)(CoreDb& db, std::string_view value);
};

const WriteOfAKind writes[] = {
    {.kind = "grouped",
     .write = [](CoreDb& db,
                 std::string_view value) { return db.grouped([&] { return set_setting(db, "large", value); }); }},
    {.kind = "in a transaction",
     .write = [](CoreDb& db,
                 std::string_view value) { return db.transaction([&] { return set_setting(db, "large", value); }); }},
};

TEST(LackOfMemory, WhateverThrowsTheNextGroupRunsAndTheLogIsCopied) {
#ifdef ALLOCATOR_IS_THE_SANITIZERS
    GTEST_SKIP() << "the sanitizer's allocator can't be made to fail";
#endif
    const auto scratch = scratch_folder();
    // Long enough for the log to be emptied once it is copied.
    const std::string large(17 << 20, 'x');

    for (const auto& [kind, write] : writes) {
        bool threw = true;
        for (int64_t allocation = 0; threw; ++allocation) {
            SCOPED_TRACE(fmt::format("{}, allocation {}", kind, allocation));
            // A new file each time, whose statements are prepared, and allocate, as the write first runs them.
            const auto file = scratch.path() / fmt::format("{} {}.db", kind, allocation);
            CoreDb db(file);

            allocations_before_failure = allocation;
            try {
                (void)write(db, large);
                threw = false;
            } catch (const std::bad_alloc&) {
            }
            allocations_before_failure = -1;

            auto next =
                std::async(std::launch::async, [&] { return db.grouped([&] { return set_setting(db, "next", ""); }); });
            ASSERT_EQ(next.wait_for(10s), std::future_status::ready) << "the next group never ran";
            must(next.get());
            if (get_setting(db, "large").value_or(std::nullopt)) {
                EXPECT_LT(std::filesystem::file_size(file.native() + "-wal"), size_t{1} << 20U)
                    << "the log wasn't copied";
            }
        }
    }
}

}  // namespace
}  // namespace quenro
