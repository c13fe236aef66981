#include <csignal>

#include <gmock/gmock.h>

#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"
#include "support/test_server.h"

namespace quenro {
namespace {

using json::Object;
using std::filesystem::perms;

TEST(Start, WithoutAPasswordFileEveryoneIsTheAdminUntilThereIsOne) {
    TestServer server({.accounts = Accounts::Off});
    EXPECT_EQ(server.call(get("/api/status")), must(json::parse(R"({
        "signed": true, "user": "admin", "admin": true, "accounts": false, "signup": "off", "mail": false, "cloud": null
    })")));

    server.setup.accounts = Accounts::On;
    server.restart();
    server.expect({
        {.name = "status", .request = get("/api/status"), .has = Object{{"signed", false}, {"signup", "open"}}},
        {.name = "the file's password", .request = post("/api/login", Object{{"password", TestServer::password}})},
    });
}

TEST(Start, ACopyWithASetupCodeHasNoAccount) {
    const TestServer server({.secret_files = {{"QUENRO_CONNECT_CODE_FILE", "123456"}}});
    EXPECT_FALSE(must(has_users(*server.core_db())));
}

TEST(Start, TheDataIsForItsOwnerAlone) {
    const TestServer server;
    for (const auto* name : {"", "quenro.db", "designers/admin/data.db"}) {
        const auto mode = std::filesystem::status(server.data_dir() / name).permissions();
        EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none) << name;
    }
}

TEST(Start, SaysWhyItCannotServe) {
    const TestServer running;
    const auto scratch = scratch_folder();
    must(write_file(scratch.path() / "blank", " \n"));
    must(write_file(scratch.path() / "spoilt/quenro.db", std::string(4096, 'x')));

    const struct {
        std::string variable;
        std::string value;
        std::string line;
    } cases[] = {
        {"QUENRO_PASSWORD_FILE", scratch.path() / "missing", "quenro: couldn't read QUENRO_PASSWORD_FILE"},
        {"QUENRO_PASSWORD_FILE", scratch.path() / "blank", "quenro: the file that QUENRO_PASSWORD_FILE names is empty"},
        {"QUENRO_DATA", scratch.path() / "spoilt", "quenro: couldn't open the database: file is not a database"},
        {"QUENRO_LISTEN", fmt::format("127.0.0.1:{}", running.port()), "quenro: couldn't listen on 127.0.0.1"},
    };
    for (const auto& [variable, value, line] : cases) {
        Launch launch{.words = {program_path(), "serve"}, .output = scratch.path() / "log"};
        launch.environment["QUENRO_DATA"] = scratch.path() / "data";
        launch.environment[variable] = value;
        EXPECT_EQ(must(ChildProcess::start(launch)).wait(), 1) << line;
        EXPECT_THAT(must(read_file(launch.output)), testing::HasSubstr(line));
    }
}

TEST(Stop, EndsCleanlyWithARequestWaitingAndFreesThePort) {
    TestServer server;
    TestClient waiting(server.port());
    ASSERT_EQ(waiting.send(get("/api/status")).status, 200);
    waiting.start(post("/api/login", Object{{"name", "nobody"}}));

    EXPECT_EQ(server.stop(SIGINT), 0);
    EXPECT_THAT(server.log(), testing::Not(testing::HasSubstr("couldn't")));
    server.start();
    EXPECT_EQ(server.send(get("/api/status")).status, 200);
}

}  // namespace
}  // namespace quenro
