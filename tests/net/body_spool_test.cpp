#include "net/server/body_spool.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "support/scratch.h"

namespace quenro {
namespace {

// A connection's bodies share one file, each in a stretch of its own, and the file counts among the clients' files.
TEST(BodySpool, BodiesShareTheirConnectionsFileWithinTheClientsRoom) {
    const auto scratch = scratch_folder();
    const auto files = std::make_shared<ClientFiles>();
    files->limit = 2;
    files->connections = 1;
    SpoolPlace place(scratch.path(), 1000, files);
    SpoolPlace other(scratch.path(), 1000, files);

    auto first = place.new_body();
    auto second = place.new_body();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(files->spools, 1U);
    // The sockets and this file leave no room for another.
    EXPECT_FALSE(other.new_body());

    for (const auto& [body, text] : {std::pair{first.get(), "one"}, std::pair{second.get(), "two"}}) {
        EXPECT_TRUE(body->append(text));
        EXPECT_TRUE(body->append(std::string(990, '.')));
    }
    std::string read = "kept:";
    EXPECT_TRUE(first->read_into(read));
    EXPECT_EQ(read, "kept:one" + std::string(990, '.'));
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));

    first.reset();
    second.reset();
    EXPECT_EQ(files->spools, 0U);
    EXPECT_TRUE(other.new_body());
}

// What is already stored beside the bodies must always find room to be saved, however large their budget.
TEST(BodySpool, BodiesTakeNoMoreThanHalfTheFreeSpaceThatTheyFind) {
    const auto scratch = scratch_folder();
    MemoryBudget spool{.limit = size_t{1} << 60U};
    spool.used = 4096;
    follow_free_space(spool, scratch.path());
    struct statvfs disk{};
    ASSERT_EQ(::statvfs(scratch.path().c_str(), &disk), 0);
    const auto free = static_cast<size_t>(disk.f_bavail) * disk.f_frsize;
    EXPECT_LE(spool.limit_now(), (free + spool.used) / 2 + free / 100);
    EXPECT_GE(spool.limit_now(), (free + spool.used) / 2 - free / 100);
}

}  // namespace
}  // namespace quenro
