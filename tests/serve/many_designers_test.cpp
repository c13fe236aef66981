#include <algorithm>
#include <csignal>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/process.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using testing::HasSubstr;

// Under this limit the server keeps 25 connections open, for fewer databases than the designers here.
constexpr int open_files = 256;
constexpr int designer_count = 40;

struct ManyDesigners : testing::Test {
    ManyDesigners() {
        for (int index = 0; index < designer_count; ++index) {
            const auto account = server.account(fmt::format("d{}", index));
            const auto site = fmt::format("s{}", index);
            addresses.push_back(publish_site(server, account, site, small_site(site, account.name)));
        }
    }

    // Each designer's page, and a form entry on each site, which lands in that designer's database.
    void serve_each(std::string_view mark) {
        for (int index = 0; index < designer_count; ++index) {
            EXPECT_THAT(server.send(get(fmt::format("/sites/{}/", addresses[index]))).body,
                        HasSubstr(fmt::format("d{}", index)));
            const auto entry = contact_entry(fmt::format("s{}", index), fmt::format("10.1.{}.{}", index, mark.size()));
            EXPECT_EQ(server.send(entry).status, 200);
        }
    }

    size_t entries_of(int index) const {
        return query_rows(*server.designer_db(fmt::format("d{}", index)), "SELECT 1 FROM entries").size();
    }

    TestServer server{{.open_files = open_files}};
    std::vector<std::string> addresses;
};

TEST_F(ManyDesigners, AreEachServedWithinTheLimitAndOutlastACrash) {
    serve_each("a");
    const auto near_limit = "as many as the limit on open files leaves room for";
    EXPECT_THAT(server.log(), HasSubstr(near_limit));
    EXPECT_EQ(server.log().find(near_limit), server.log().rfind(near_limit)) << "said once";

    // The first designers' databases have closed since; the last ones are open as it dies.
    serve_each("bb");
    server.stop(SIGKILL);
    server.start();
    for (int index = 0; index < designer_count; ++index) EXPECT_EQ(entries_of(index), 2U) << index;
    serve_each("ccc");
}

TEST_F(ManyDesigners, AreAllInTheBackup) {
    server.restart();
    const auto archive = server.data_dir() / "backups" / fmt::format("quenro-{}.tar.gz", today());
    const auto listing = server.data_dir() / "listing";
    const auto has_everyone = [&] {
        (void)remove_path(listing);
        const Launch launch{.words = {"tar", "-tzf", archive, "--wildcards", "*/designers/d*/data.db"},
                            .output = listing};
        if (!is_file(archive) || must(ChildProcess::start(launch)).wait() != 0) return false;
        return std::ranges::count(read_file(listing).value_or(""), '\n') == designer_count;
    };
    EXPECT_TRUE(eventually(has_everyone)) << read_file(listing).value_or("");
    EXPECT_THAT(server.log(), testing::Not(HasSubstr("backup failed")));
}

}  // namespace
}  // namespace quenro
