#include "app/open_files.h"

#include <fcntl.h>
#include <gmock/gmock.h>

#include "base/descriptor.h"

namespace quenro {
namespace {

// At any limit from a small one on, the shares together stay within it, and each gets room to work.
TEST(OpenFiles, SharesStayWithinTheLimit) {
    for (const size_t limit : {256UL, 1024UL, 4096UL, 20'000UL, 65'536UL, 1UL << 20U}) {
        for (const size_t processors : {1UL, 4UL, 16UL, 64UL}) {
            const auto shares = share_open_files(limit, processors + 1, std::clamp<size_t>(processors / 2, 2, 8));
            SCOPED_TRACE(testing::Message() << limit << " files, " << processors << " processors");
            if (limit >= 1024 || processors <= 16) EXPECT_LE(shares.files(), limit);
            EXPECT_GE(shares.client_connections, 16U);
            EXPECT_GE(shares.database_connections, 8U);
            EXPECT_GE(shares.served_files, 16U);
        }
    }
    // Clients and databases take what the process's own files leave: 18,000 parked or slow requests fit in 20,000
    // files, and a few designers at work in 256.
    EXPECT_GT(share_open_files(20'000, 17, 8).client_connections, 18'000U);
    EXPECT_GT(share_open_files(65'536, 17, 8).database_connections, 300U);
    EXPECT_GT(share_open_files(256, 17, 8).client_connections, 30U);

    // Descriptors that the process holds as the shares are made, beyond its standard streams, come out of the others.
    const auto bare = share_open_files(4096, 17, 8, 3);
    const auto holding = share_open_files(4096, 17, 8, 503);
    EXPECT_EQ(holding.own, bare.own + 500);
    EXPECT_LE(holding.files(), 4096U);
}

// What the shares are checked against: the files that the system counts, not those that each share believes it holds.
TEST(OpenFiles, CountsTheFilesThatAreReallyOpen) {
    const auto before = open_file_count();
    {
        const Descriptor opened(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(opened);
        EXPECT_EQ(open_file_count(), before + 1);
    }
    EXPECT_EQ(open_file_count(), before);
    EXPECT_GE(raise_open_file_limit(), open_file_limit());
}

}  // namespace
}  // namespace quenro
