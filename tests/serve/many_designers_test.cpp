#include <algorithm>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/process.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"
#include "support/test_socket.h"

namespace quenro {
namespace {

using testing::HasSubstr;

// Under this limit the server keeps 25 connections open, for fewer databases than the designers here.
constexpr int open_files = 256;
constexpr int designer_count = 40;

struct ManyDesigners : testing::Test {
    ManyDesigners() {
        for (int index = 0; index < designer_count; ++index) {
            accounts.push_back(server.account(fmt::format("d{}", index)));
            const auto site = fmt::format("s{}", index);
            addresses.push_back(publish_site(server, accounts.back(), site, small_site(site, accounts.back().name)));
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
    std::vector<Account> accounts;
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

// What one designer and her visitors ask for at once: a save, a publish, an export of her account, a visit and an
// entry in her site's form.
std::vector<TestResponse> burst_of(const TestServer& server, const Account& account, int index, int round) {
    const auto site = fmt::format("s{}", index);
    std::vector<TestResponse> answers;
    answers.push_back(server.send(account, put("/api/projects/" + site, small_site(site, fmt::format("r{}", round)))));
    answers.push_back(server.send(account, post("/api/publish", json::Object{{"project", site}})));
    answers.push_back(server.send(account, get("/api/export")));
    answers.push_back(server.send(get(fmt::format("/sites/d{}/{}/", index, site))));
    answers.push_back(server.send(contact_entry(site, fmt::format("10.2.{}.{}", index, round))));
    return answers;
}

TEST_F(ManyDesigners, RunOutOfFilesAndGoOnServing) {
    // Every site is written again for the new address while the burst comes.
    server.setup.environment["QUENRO_PUBLIC_URL"] = "https://pages.example.com";
    server.setup.waits_for_start_checks = false;
    server.restart();
    std::vector<TestSocket> idle_clients;
    for (int client = 0; client < 200; ++client) idle_clients.push_back(TestSocket::connect(server.port()));

    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<std::string> failures;
    {
        std::vector<std::jthread> designers;
        for (int index = 0; index < designer_count; ++index) {
            designers.emplace_back([&, index] {
                for (int round = 0; round < 3; ++round) {
                    for (const auto& answer : burst_of(server, accounts[index], index, round)) {
                        const std::lock_guard lock(mutex);
                        ++statuses[answer.status];
                        if (answer.status != 200 && answer.status != 503) {
                            failures.push_back(fmt::format("{}: {}", answer.status, answer.body));
                        }
                    }
                }
            });
        }
    }

    // Those beyond the clients' share are told to come back; everyone else is answered.
    EXPECT_THAT(failures, testing::IsEmpty());
    EXPECT_GT(statuses[200], designer_count * 5) << testing::PrintToString(statuses);
    EXPECT_EQ(server.send(get("/api/status")).status, 200);
    serve_each("after");
    EXPECT_TRUE(eventually([&] { return server.log().contains("the checks after the start are done"); }));
}

}  // namespace
}  // namespace quenro
