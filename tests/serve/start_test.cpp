/*
 * Runs the quenro program as a child process and checks what it does around a start and a stop:
 * the lines it logs, its exit status, the access modes of its data and the work it goes on with
 * while serving. TestServer keeps its setup and data folder over a stop, so a test can change
 * server.setup and restart. Starts that must fail use Launch and ChildProcess directly: set the
 * words and environment, wait for the status, then read the output file. Among these, status 1
 * means that the server couldn't serve and 2 that the arguments were wrong.
 */
#include <csignal>
#include <optional>

#include <gmock/gmock.h>
#include <sqlite3.h>

#include "app/designers.h"
#include "base/clock.h"
#include "base/number.h"
#include "base/text.h"
#include "db/copies.h"
#include "db/settings.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Object;
using std::filesystem::perms;

// The lines after "serving on" may still be on their way when a start returns.
bool comes_to_log(const TestServer& server, std::string_view line) {
    // The lambda reads the log anew at each try, so a line that comes after the first look is
    // still found.
    return eventually([&] { return server.log().contains(line); });
}

TEST(Start, WithoutAPasswordFileEveryoneIsTheAdminUntilThereIsOne) {
    TestServer server({.accounts = Accounts::Off});
    // Compares the whole answer, so a member added to /api/status has to be added here too.
    EXPECT_EQ(server.call(get("/api/status")), must(json::parse(R"({
        "signed": true, "user": "admin", "admin": true, "accounts": false, "signup": "off", "mail": false, "cloud": null,
        "needs_first_account": false
    })")));

    // The setup counts at a start, so this change takes hold with the restart.
    server.setup.accounts = Accounts::On;
    server.restart();
    // The login gives no name: the password from the file is enough.
    server.expect({
        {.name = "status", .request = get("/api/status"), .has = Object{{"signed", false}, {"signup", "open"}}},
        {.name = "the file's password", .request = post("/api/login", Object{{"password", TestServer::password}})},
    });
}

TEST(Start, ACopyWithASetupCodeHasNoAccount) {
    const TestServer server({.secret_files = {{"QUENRO_CONNECT_CODE_FILE", "123456"}}});
    // A setup code is no password, so the start makes no user row, and the log tells beforehand
    // what the first account will open.
    EXPECT_FALSE(must(has_users(*server.core_db())));
    const auto* line =
        "once the first account is made, anyone who reaches this server can make an account "
        "(QUENRO_SIGNUP=off, or the admin's sign-up setting, closes sign-up)\n";
    EXPECT_TRUE(comes_to_log(server, line));
}

TEST(Start, SaysWhoMayMakeAnAccount) {
    TestServer server({.environment = {{"QUENRO_SIGNUP", "off"}}});
    const auto admin = server.admin();
    // Saves the setting through the API, restarts, and looks for the line that the new start logs.
    // The lines expected in this test differ from one another, so one that an earlier start left
    // in the log can't pass for a later one.
    const auto says_after_a_start = [&](const Object& setting, std::string_view line) {
        server.call(admin, put("/api/config", setting));
        server.restart();
        EXPECT_TRUE(comes_to_log(server, fmt::format("Quenro: {}\n", line))) << line;
    };
    EXPECT_TRUE(comes_to_log(
        server,
        "Quenro: only the admin makes accounts (QUENRO_SIGNUP=open, or the admin's sign-up setting, opens sign-up)\n"));
    // Once the admin has chosen, the variable counts no more.
    const std::string chosen = " (as the admin's sign-up setting says, which PUT /api/config changes)";
    says_after_a_start({{"signup", "code"}, {"signup_code", "tea"}},
                       "whoever has the invitation code can make an account" + chosen);
    // That mode without a code is open.
    says_after_a_start({{"signup_code", ""}}, "anyone who reaches this server can make an account" + chosen);
    // The variable now says the opposite of the setting that follows, open against off, and the
    // setting has to win.
    server.setup.environment["QUENRO_SIGNUP"] = "open";
    says_after_a_start({{"signup", "off"}}, "only the admin makes accounts" + chosen);
}

TEST(Start, TheDataIsForItsOwnerAlone) {
    const TestServer server;
    // The empty name stands for the data folder itself, since a path joined with "" still leads to
    // that folder.
    for (const auto* name : {"", "quenro.db", "designers/admin/data.db"}) {
        const auto mode = std::filesystem::status(server.data_dir() / name).permissions();
        // Keeps the bits of group and others: mode 0600 or 0700 leaves none, while 0640 would
        // leave group_read and fail.
        EXPECT_EQ(mode & (perms::group_all | perms::others_all), perms::none) << name;
    }
}

TEST(Start, SaysWhyItCannotServe) {
    // Holds its port for the length of the test, so that the case that gives the same port to
    // QUENRO_LISTEN finds it taken.
    const TestServer running;
    const auto scratch = scratch_folder();
    // A space and a line break: a password file with nothing else counts as empty.
    must(write_file(scratch.path() / "blank", " \n"));
    // SQLite knows its files by the header at their start, which 4096 bytes of x lack.
    must(write_file(scratch.path() / "spoilt/quenro.db", std::string(4096, 'x')));

    // Each case sets one variable on top of those that the loop gives. The line is looked for as a
    // substring, so it may be just the beginning of a message.
    const struct {
        std::string variable;
        std::string value;
        std::string line;
    } cases[] = {
        {"QUENRO_PASSWORD_FILE", scratch.path() / "missing", "quenro: couldn't read QUENRO_PASSWORD_FILE"},
        {"QUENRO_PASSWORD_FILE", scratch.path() / "blank", "quenro: the file that QUENRO_PASSWORD_FILE names is empty"},
        {"QUENRO_DATA", scratch.path() / "spoilt", "quenro: couldn't open the database: file is not a database"},
        {"QUENRO_LISTEN", fmt::format("127.0.0.1:{}", running.port()),
         fmt::format("quenro: couldn't listen on 127.0.0.1:{}: Address already in use; set QUENRO_LISTEN to another "
                     "address or port\n",
                     running.port())},
        // Settings that the server would follow otherwise than they say.
        {"QUENRO_SIGNUP", "closed", "quenro: QUENRO_SIGNUP is \"closed\"; it may be open, code or off\n"},
        {"QUENRO_PUBLIC_URL", "sites.example.com", "quenro: QUENRO_PUBLIC_URL is \"sites.example.com\"; it may be"},
        {"QUENRO_SMTP", "smtp://mail.example.com?tls=yes", "quenro: QUENRO_SMTP isn't what it may be"},
        {"QUENRO_STRIPE_PLATFORM_FILE", scratch.path() / "missing",
         "quenro: couldn't read QUENRO_STRIPE_PLATFORM_FILE"},
        {"QUENRO_TURN", "turn.example", "quenro: QUENRO_TURN is set, but not QUENRO_TURN_SECRET_FILE"},
        {"QUENRO_SMTP", "smtp://127.0.0.1:2525", "quenro: QUENRO_SMTP is set, but not QUENRO_MAIL_FROM"},
        {"QUENRO_LISTEN", "*:8793", "quenro: QUENRO_LISTEN is \"*:8793\"; it may be"},
        // Its pages would call each phone that shows them, at 127.0.0.1.
        {"QUENRO_LISTEN", "0.0.0.0:8793",
         "quenro: QUENRO_LISTEN is \"0.0.0.0:8793\", every address, but QUENRO_PUBLIC_URL isn't set"},
        {"QUENRO_PUBLIC_URL", "https://example.com/quenro",
         "quenro: QUENRO_PUBLIC_URL is \"https://example.com/quenro\""},
        {"QUENRO_KEY_FILE", scratch.path() / "missing", "quenro: couldn't read QUENRO_KEY_FILE"},
        {"QUENRO_DATA", (scratch.path() / "data ").string(), "quenro: QUENRO_DATA is \""},
    };
    for (const auto& [variable, value, line] : cases) {
        Launch launch{.words = {program_path(), "serve"}, .output = scratch.path() / "log"};
        // Comes before the case's own variable, so that a case about QUENRO_DATA replaces it.
        launch.environment["QUENRO_DATA"] = scratch.path() / "data";
        launch.environment["ANTHROPIC_API_KEY"] = "";
        launch.environment[variable] = value;
        // Waits for the end first, so that the output is complete when it is read.
        EXPECT_EQ(must(ChildProcess::start(launch)).wait(), 1) << line;
        EXPECT_THAT(must(read_file(launch.output)), testing::HasSubstr(line));
    }
}

TEST(Start, OneServerToADataFolder) {
    const TestServer server;
    const auto scratch = scratch_folder();
    // Port 0 takes a free port, so the two servers can't clash over the port, and the data folder
    // is what stops the second.
    Launch second{.words = {program_path(), "serve", "0"}, .output = scratch.path() / "log"};
    second.environment["QUENRO_DATA"] = server.data_dir();
    EXPECT_EQ(must(ChildProcess::start(second)).wait(), 1);
    EXPECT_THAT(must(read_file(second.output)),
                testing::HasSubstr(fmt::format("quenro: the data folder {} is in use by another server, process {}\n",
                                               server.data_dir().string(), server.process_id())));
    // The refused start must not have disturbed the server that holds the folder.
    EXPECT_EQ(server.send(get("/api/status")).status, 200);
}

// Another program that holds a database for itself, so that whoever opens it waits until it lets go, for as long as
// SQLite's busy timeout allows.
class HeldDatabase {
public:
    explicit HeldDatabase(const Path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &connection_), SQLITE_OK);
        // In WAL mode BEGIN EXCLUSIVE alone would still let other connections read. The exclusive
        // locking mode, set before it, shuts them out too.
        const auto* hold = "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE";
        EXPECT_EQ(sqlite3_exec(connection_, hold, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // A copy would close the same connection a second time.
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;
    // Closing rolls back the open transaction and drops the lock, which lets the waiting program
    // go on.
    ~HeldDatabase() { sqlite3_close(connection_); }

private:
    sqlite3* connection_ = nullptr;
};

// Anna's and Ben's databases as a version that kept no daily totals of the orders left them, large enough to be
// brought up to date while the server serves. Ben's holds three paid orders of three days back for his published
// site, which the start's checks find in place, so that they open his database only after Anna's.
struct UpgradeAtStart : testing::Test {
    // By now the members below are made, so the server runs and has both accounts. The order of
    // the steps matters: publish while it runs, stop it, and only then change the databases, so
    // that the server isn't working with the files while they change.
    UpgradeAtStart() {
        (void)publish_site(server, ben, "garage", small_site("Garage"));
        EXPECT_EQ(server.stop(SIGTERM), 0);
        for (const auto* name : {"anna", "ben"}) {
            // Opening it makes what the schema has, so it all happens before it closes.
            const auto db = server.designer_db(name);
            // One value as long as the limit makes the file at least that large, which puts the
            // database among those that are brought up to date while serving.
            must(set_setting(*db, "padding", std::string(Designers::large_database_bytes, 'x')));
            // The WHERE lets the three rows through for ben and none for anna. Three days are 3 *
            // 86400 = 259200 seconds, and 3 orders of 250 cents make the 750 that a test below
            // expects.
            must(db->execute(
                "INSERT INTO orders(site, time, customer, lines, cents, currency, status) "
                "SELECT 'garage', ?1, '', '', 250, 'EUR', 'paid' FROM (VALUES (1), (2), (3)) WHERE ?2 = 'ben'",
                {now_secs() - 3 * 86400, name}));
            // The orders are in place before the triggers go. Dropping order_days would take along
            // just the triggers attached to that table, so these are dropped by name.
            for (const auto* trigger : {"order_placed", "order_changed", "order_deleted"}) {
                must(db->execute(fmt::format("DROP TRIGGER {}", trigger)));
            }
            must(db->execute("DROP TABLE order_days"));
        }
        // As the core of a server of the last version has it.
        must(server.core_db()->execute("DELETE FROM designer_schemas"));
        // Lets start() return while the checks are still at work. The tests below hold Anna's
        // database during a start, so the checks couldn't end before it returns.
        server.setup.waits_for_start_checks = false;
    }

    Path database_file(std::string_view name) const { return server.data_dir() / "designers" / name / "data.db"; }

    // Reads the file without going through designer_db, which would make the missing table on
    // opening and so turn the answer to true.
    bool has_daily_totals(std::string_view name) const {
        ReadingDb db(database_file(name));
        return !query_rows(db, "SELECT 1 FROM sqlite_schema WHERE name = 'order_days'").empty();
    }

    // Holds the core database's notes against the digest of the present schema. The fixture
    // deletes the notes, so this is true again only once a start has finished its work.
    bool is_noted_up_to_date() const { return were_brought_up_to(*server.core_db(), DesignerDb::schema_digest()); }

    // Stands first because members are made in the order of their declaration, and the two
    // accounts are made on this server.
    TestServer server;
    const Account anna = server.account("anna");
    const Account ben = server.account("ben");
};

TEST_F(UpgradeAtStart, ARequestBringsItsOwnDatabaseUpToDateFirstAndWaitsForThatOneAlone) {
    // Anna's holds up the work until her lock goes.
    std::optional<HeldDatabase> held(database_file("anna"));
    // The work takes Anna's database first and waits there for her lock, so it can't reach Ben's
    // yet.
    server.start();
    ASSERT_TRUE(comes_to_log(server, "Quenro: bringing 2 large databases up to date while serving"));

    // With the work stuck at Anna's, it is this request that has to make Ben's daily totals before
    // it reads them.
    EXPECT_EQ(server.call(ben, get("/api/stats/garage"))["orders"],
              must(json::parse(R"({"n": 3, "cents": 750, "currency": "EUR"})")));
    EXPECT_TRUE(has_daily_totals("ben"));
    // The note stands for both databases, so it has to wait for Anna's.
    EXPECT_FALSE(is_noted_up_to_date());

    // Destroys the holder in the middle of the test, which is why it is in an optional, and so
    // frees the lock.
    held.reset();
    EXPECT_TRUE(comes_to_log(server, "Quenro: brought 2 large databases up to date while serving ("));
    EXPECT_TRUE(has_daily_totals("anna"));
    EXPECT_TRUE(is_noted_up_to_date());
}

TEST_F(UpgradeAtStart, AStopDuringTheWorkEndsInsideADatabaseAndTheNextStartFinishesIt) {
    {
        // The lock lasts beyond the stop, up to the end of this block, so the work can't finish by
        // itself. A status of 0 shows that the stop breaks it off cleanly.
        const HeldDatabase held(database_file("anna"));
        server.start();
        ASSERT_TRUE(comes_to_log(server, "Quenro: bringing 2 large databases up to date while serving"));
        EXPECT_EQ(server.stop(SIGTERM), 0);
    }
    EXPECT_THAT(server.log(),
                testing::AllOf(testing::HasSubstr("Quenro: stopped bringing the large databases up to date after 0 of "
                                                  "2; the next start goes on\n"),
                               testing::Not(testing::HasSubstr("couldn't finish all work before stopping"))));
    // The stop came while Anna's database was in hand, so Ben's had not been begun.
    EXPECT_FALSE(has_daily_totals("ben"));
    EXPECT_FALSE(is_noted_up_to_date());

    server.start();
    EXPECT_TRUE(comes_to_log(server, "Quenro: brought 2 large databases up to date while serving ("));
    EXPECT_TRUE(has_daily_totals("anna"));
    EXPECT_TRUE(has_daily_totals("ben"));
    EXPECT_TRUE(is_noted_up_to_date());
    // Still 3: work that was broken off and taken up again must not count an order twice.
    EXPECT_EQ(server.call(ben, get("/api/stats/garage"))["orders"]["n"], 3);
}

TEST(Start, AnArgumentThatIsNoneOfItsFormsIsWrongUse) {
    const auto scratch = scratch_folder();
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"99999"}, "quenro: PORT is \"99999\"; it may be a whole number from 0 to 65535\n"},
        {{"eighty"}, "quenro: PORT is \"eighty\""},
        {{"8793", (scratch.path() / "nowhere").string()}, "quenro: WEB is \""},
        {{"8793", "web", "more"}, "quenro: too many arguments\n"},
    };
    for (const auto& [arguments, line] : cases) {
        Launch launch{.words = {program_path(), "serve"}, .output = scratch.path() / "log"};
        // What follows serve is read as PORT and then WEB, so the third argument of the last case
        // is one too many.
        launch.words.insert(launch.words.end(), arguments.begin(), arguments.end());
        // Tells the program where its data would go, so that the check at the end of the loop
        // looks in the right place.
        launch.environment["QUENRO_DATA"] = scratch.path() / "data";
        EXPECT_EQ(must(ChildProcess::start(launch)).wait(), 2) << line;
        EXPECT_THAT(must(read_file(launch.output)),
                    testing::AllOf(testing::HasSubstr(line), testing::HasSubstr("usage: quenro serve")));
        // Nothing was started that could have made the data folder.
        EXPECT_FALSE(is_folder(scratch.path() / "data")) << line;
    }
}

TEST(Start, APortThatIsTakenIsToldWhereItWasChosen) {
    const TestServer running;
    const auto scratch = scratch_folder();
    const auto port = std::to_string(running.port());
    // The same taken port reaches the program once as an argument of serve and once through
    // QUENRO_HOST_PORT, and the advice has to name the way that was used.
    const struct {
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        std::string advice;
    } cases[] = {
        {{"serve", port},
         {{"QUENRO_DATA", scratch.path() / "data"}},
         fmt::format("give quenro serve another port, such as quenro serve {}, or set QUENRO_LISTEN",
                     running.port() + 1)},
        {{"host"},
         {{"QUENRO_DESKTOP_DATA", scratch.path() / "desktop-data"},
          {"QUENRO_HOST_PORT", port},
          {"QUENRO_NO_BROWSER", "1"}},
         "set QUENRO_HOST_PORT to another port"},
    };
    for (const auto& [words, environment, advice] : cases) {
        // The output file is named after the command, serve or host, so the two cases don't share
        // one.
        Launch launch{.words = {program_path()}, .environment = environment, .output = scratch.path() / words[0]};
        launch.words.insert(launch.words.end(), words.begin(), words.end());
        EXPECT_EQ(must(ChildProcess::start(launch)).wait(), 1) << advice;
        EXPECT_THAT(must(read_file(launch.output)), testing::HasSubstr("Address already in use; " + advice + "\n"));
    }
}

// Port 0 is one that the system finds free, which the log names, as the pages' address does.
TEST(Start, PortZeroIsTheOneBound) {
    const auto scratch = scratch_folder();
    Launch launch{.words = {program_path(), "serve", "0"}, .output = scratch.path() / "log"};
    launch.environment["QUENRO_DATA"] = scratch.path() / "data";
    auto server = must(ChildProcess::start(launch));
    std::string log;
    ASSERT_TRUE(eventually([&] {
        // The file may not be there yet at the first tries, which then see an empty log and go on.
        log = read_file(launch.output).value_or("");
        return log.contains("data in");
    })) << log;
    const auto served = split_first(log, "serving on http://127.0.0.1:");
    ASSERT_TRUE(served) << log;
    // Cuts the port out of the address: "41234/" gives 41234. Zero would mean that the log repeats
    // what was asked for and not what was bound.
    const auto port = parse_integer<uint16_t>(before_any(served->after, "/"));
    ASSERT_TRUE(port && *port != 0) << log;
    // The port is known from the log alone, so an answer here shows that the log names the right
    // one.
    TestClient client(*port);
    EXPECT_EQ(client.send(get("/api/status")).status, 200);
    // This server was launched without TestServer, so the test ends it and checks its status
    // itself.
    server.send_signal(SIGTERM);
    EXPECT_EQ(server.wait(), 0);
}

TEST(Start, SaysWhatIsWrongWithTheArgumentsAndHelpsWhenAsked) {
    const auto scratch = scratch_folder();
    // Help that was asked for ends with 0, while the same usage text after a complaint ends with
    // 2.
    const struct {
        std::vector<std::string> words;
        int status;
        std::string line;
    } cases[] = {
        {{"--help"}, 0, "usage: quenro serve [PORT] [WEB] | host | desktop"},
        {{"-h"}, 0, "usage: quenro serve"},
        {{"json"}, 2, "quenro: json needs KEY\nusage: quenro serve"},
        {{"html", "cafe"}, 2, "quenro: html needs OUT\nusage: quenro serve"},
        {{"templates", "all"}, 2, "quenro: too many arguments\nusage: quenro serve"},
        {{"serv"}, 2, "quenro: there is no command \"serv\"\nusage: quenro serve"},
    };
    for (const auto& [words, status, line] : cases) {
        Launch launch{.words = {program_path()}, .output = scratch.path() / words[0]};
        launch.words.insert(launch.words.end(), words.begin(), words.end());
        EXPECT_EQ(must(ChildProcess::start(launch)).wait(), status) << line;
        // The output has to begin with the line, so nothing may be printed ahead of it.
        EXPECT_THAT(must(read_file(launch.output)), testing::StartsWith(line));
    }
}

TEST(Stop, EndsCleanlyWithARequestWaitingAndFreesThePort) {
    TestServer server;
    TestClient waiting(server.port());
    // A full answer first shows that the server has taken up this connection, before the next
    // request is left waiting on it.
    ASSERT_EQ(waiting.send(get("/api/status")).status, 200);
    // Sends the request without reading its answer, so that the stop comes while the client still
    // waits.
    waiting.start(post("/api/login", Object{{"name", "nobody"}}));

    EXPECT_EQ(server.stop(SIGINT), 0);
    EXPECT_THAT(server.log(), testing::Not(testing::HasSubstr("couldn't")));
    // A second start that serves shows that the stop left nothing held that a start needs.
    server.start();
    EXPECT_EQ(server.send(get("/api/status")).status, 200);
}

}  // namespace
}  // namespace quenro
