/*
 * Gives an empty copy its first account in both ways, by connecting it to a cloud and by starting
 * fresh, and checks what each leaves on disk. Real servers show what an export holds and what
 * arrives from it, while a scripted cloud supplies bad exports and late answers. A connect first
 * signs in at the cloud and then fetches the export, so the scripted answers are queued in that
 * order. The later tests use up the allowed tries of the setup code, which connect and fresh
 * share.
 */
#include <future>

#include <gmock/gmock.h>

#include "base/base64.h"
#include "base/crypto.h"
#include "db/copies.h"
#include "db/users.h"
#include "features/cloud/copies.h"
#include "json/reader.h"
#include "json/writer.h"
#include "support/fake_service.h"
#include "support/scratch.h"

namespace quenro::cloud {
namespace {

using testing::HasSubstr;

// It names no file of the server's, which would tell any device where its owner's home is.
constexpr auto wrong_code = "The setup code isn't right (Quenro prints it each time it starts).";

// An empty code stands for a caller who has none, as on a server that isn't a copy.
TestRequest fresh(std::string_view name, std::string_view password, std::string_view code = setup_code) {
    return post("/api/cloud/fresh", Object{{"name", name}, {"password", password}, {"code", code}});
}

TEST(Connect, BringsTheWholeAccount) {
    TestServer cloud;
    const auto anna = cloud.account("anna");
    save_site(cloud, anna, "draft", small_site("Draft", "Hello", {{"publish", "off-line"}}));
    publish_site(cloud, anna, "tea", tea_shop("4.50", "7"));
    // Two of the seven in stock are sold before the connect. The copy must then show 5, the
    // running count, and not the 7 that is written in the site.
    const Array cart{Object{{"c", "goods"}, {"i", "tea"}, {"q", 2}}};
    cloud.call(post("/api/order/tea", Object{{"name", "Ben"}, {"email", "ben@example.com"}, {"items", cart}}));
    // This setting has to stay behind: the copy is checked below for having none, although the
    // rest of the account comes over.
    must(set_setting(*cloud.designer_db("anna"), "stripe_acct", "acct_1"));
    // These bytes aren't valid UTF-8, so the picture arrives whole only if it crosses the JSON
    // answer in an encoded form.
    const auto picture = random_token() + ".png";
    must(write_file(cloud.data_dir() / "designers/anna/chat/tea" / picture, "\x89PNG\xFF"));

    const TestServer copy(self_hosted_copy_of(cloud.url()));
    // Blanks and a line end around the name and the code are dropped and the name is lowered, so
    // that " Anna " signs in as anna.
    const auto here = signed_in_by(copy, connect(" Anna ", " 123456\n"));

    // The form address must name the copy instead of the cloud, and the old password must work
    // here. Once there is an account, a second connect gets 409 and the connect page redirects.
    copy.expect({
        {.name = "account",
         .as = here,
         .request = get("/api/status"),
         .has = Object{{"user", "anna"}, {"admin", true}}},
        {.name = "password",
         .request = post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}})},
        {.name = "forms", .as = here, .request = get("/api/projects/tea"), .contains = copy.url() + "/api/form/tea"},
        {.name = "orders", .as = here, .request = get("/api/orders/tea"), .contains = "ben@example.com"},
        {.name = "stock", .request = get("/api/shop/tea/stock"), .has = Object{{"goods/tea", 5}}},
        {.name = "published", .request = get("/sites/anna/tea/"), .contains = "Hello"},
        {.name = "linked", .request = post("/api/cloud/check"), .has = Object{{"state", "ok"}}},
        {.name = "again",
         .request = connect(),
         .status = 409,
         .error = "This Quenro already has its designer; sign in."},
        {.name = "its page", .request = get("/connect"), .status = 303},
    });
    // The published site has become the copy's home page without anyone choosing it there.
    EXPECT_EQ(must(get_setting(*copy.core_db(), "home")), "anna/tea");
    EXPECT_EQ(must(get_setting(*copy.designer_db("anna"), "stripe_acct")), std::nullopt);
    EXPECT_EQ(copy.send(get("/api/chat/tea/pic/" + picture)).body, "\x89PNG\xFF");
    EXPECT_THAT(copy.log(), HasSubstr("anna's sites came from " + cloud.url()));
    // The cloud writes a database copy for the export into this folder and has to remove it once
    // the answer is out.
    EXPECT_THAT(list_folder(cloud.data_dir() / "tmp"), testing::IsEmpty());

    // The cloud itself is no copy, so connect and fresh are both refused there with 404, and an
    // export needs a session.
    cloud.expect({
        {.name = "export", .request = get("/api/export"), .status = 401},
        {.name = "no copy", .request = connect(), .status = 404, .error = "This Quenro isn't a copy of a cloud one."},
        {.name = "no code", .request = fresh("admin", "long enough", ""), .status = 404},
    });
}

// Larger than the pieces in which the copy goes into the answer, so that they join up, with pictures in the order of
// their names' bytes.
TEST(Export, IsTheWritersTextOfTheAccountWithItsDatabase) {
    TestServer cloud;
    const auto anna = cloud.account("anna");
    save_site(cloud, anna, "draft", small_site("Draft", "Hello"));
    std::string large;
    // Two MiB of random bytes become 4,194,304 hex digits, each byte giving two.
    hex_lower(random_bytes(size_t{2} << 20U), large);
    must(set_setting(*cloud.designer_db("anna"), "large", large));
    const auto chat = cloud.data_dir() / "designers/anna/chat";
    // By bytes, "B" sorts before "b", and "draft" before "tea", whatever the order in which the
    // files are made. An empty picture is exported as empty text, and the folder among the
    // pictures is left out.
    must(write_file(chat / "tea/b.png", "\x89PNG"));
    must(write_file(chat / "tea/B.png", large));
    must(write_file(chat / "draft/a.png", ""));
    must(make_folder(chat / "tea/not-a-picture"));

    const auto response = cloud.send(anna, get("/api/export"));
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(response.header("content-type"), "application/json");
    EXPECT_EQ(response.header("cache-control"), "no-store");
    const auto exported = must(json::parse(response.body));
    // Parsing the answer and writing it again must give the same bytes. This catches a wrong
    // escape, a stray blank or a bad join between pieces that would still parse.
    EXPECT_EQ(json::write(exported), response.body);
    EXPECT_EQ(exported["user"]["name"], "anna");
    const Object pictures{{"draft/a.png", ""}, {"tea/B.png", base64_encode(large)}, {"tea/b.png", "iVBORw=="}};
    EXPECT_EQ(exported["chat"], pictures);

    // The exported text has to decode to a database file that opens by itself, with the large
    // value and the project in it, and with nothing left behind in the cloud's folder.
    const auto scratch = scratch_folder();
    const auto file = scratch.path() / "copy.db";
    must(write_file(file, base64_decode(exported["db"].string_or()).value_or("")));
    ReadingDb copy(file);
    EXPECT_EQ(must(get_setting(copy, "large")), large);
    EXPECT_EQ(copy.select_text("SELECT group_concat(id) FROM projects").value_or(std::nullopt), "draft");
    EXPECT_THAT(list_folder(cloud.data_dir() / "tmp"), testing::IsEmpty());
}

struct ConnectToAnOddCloud : testing::Test {
    // Queues one whole connect: the login's cookie and then the export. A change replaces the
    // whole value of its key, so a case that gives "user" must give id, name and hash again. By
    // default there is neither "db" nor "chat", which a connect accepts, as it does the negative
    // id.
    void queue_export(const Object& changes) {
        Object exported{{"user", Object{{"id", -3}, {"name", "anna"}, {"hash", "!"}}}};
        for (const auto& [key, value] : changes) exported.set(key, value);
        cloud.queue({.headers = {{"set-cookie", "quenro=a"}}});
        cloud.queue(json_answer(200, json::write(exported)));
    }

    FakeService cloud;
    TestServer copy{self_hosted_copy_of(cloud.url())};
};

TEST_F(ConnectToAnOddCloud, ABadExportLeavesTheCopyEmpty) {
    const auto scratch = scratch_folder();
    CoreDb core(scratch.path() / "core.db");
    // The database is a temporary that closes at the end of this statement, so the file is
    // complete when the next one reads it. It is a proper designer's database but for one renamed
    // column.
    must(DesignerDb(scratch.path() / "data.db", core).execute("ALTER TABLE versions RENAME body TO text"));
    const auto other_columns = must(read_file(scratch.path() / "data.db"));
    const std::string no_database = "no database in the cloud's answer";

    // The cases go from the account to the database: an id that is no whole number, a name that
    // would leave the folder, text that isn't base64, base64 of something that is no database, and
    // a database cut in half. The last one opens, so the missing column shows up later, as the
    // database's own message.
    const std::pair<Object, std::string> cases[] = {
        {{{"user", Object{{"id", 7.5}, {"name", "anna"}, {"hash", ""}}}}, "no account in the cloud's answer"},
        {{{"user", Object{{"id", 7}, {"name", "../anna"}, {"hash", ""}}}}, "an odd account name"},
        {{{"db", "not base64"}}, no_database},
        {{{"db", base64_encode(std::string(5000, 'x'))}}, no_database},
        {{{"db", base64_encode(other_columns.substr(0, other_columns.size() / 2))}}, no_database},
        {{{"db", base64_encode(other_columns)}}, "no such column: body"},
    };
    // A failed connect may leave neither a user nor a database. A user left by one case would also
    // turn the next one into a 409.
    for (const auto& [changes, error] : cases) {
        queue_export(changes);
        copy.expect({{.name = error, .request = connect(), .status = 500, .error = error}});
        EXPECT_FALSE(must(has_users(*copy.core_db()))) << error;
        EXPECT_FALSE(is_file(copy.data_dir() / "designers/anna/data.db")) << error;
    }

    // After all those failures a good export still connects, and the account can save a site.
    queue_export({});
    save_site(copy, signed_in_by(copy, connect()), "menu");
}

TEST_F(ConnectToAnOddCloud, PicturesStayInTheirSitesFolder) {
    // "eA" is "x" in base64 without its padding "==", and such a picture is dropped although its
    // name is fine.
    Object pictures{{"tea/unpadded", "eA"}};
    // Only the first key has the accepted form of a site's name, one slash and a plain file name.
    // The others lack a part, begin with a dot, have further separators or name an odd site. They
    // are skipped one by one, and the connect still succeeds.
    for (const auto* key : {"tea/cup.png", "cup.png", "tea/", "tea/.hidden", "tea/../../up", "tea/a/b", "tea/a\\b",
                            "../data.db", "a b/cup.png"}) {
        pictures.set(key, base64_encode("x"));
    }
    queue_export({{"chat", pictures}});
    copy.call(connect());

    const auto folder = copy.data_dir() / "designers/anna";
    EXPECT_THAT(list_files_below(folder / "chat"), testing::ElementsAre(folder / "chat/tea/cup.png"));
    // From the chat folder, "tea/../../up" would lead to "up" beside it, so that is where a
    // followed path would show.
    EXPECT_FALSE(is_file(folder / "up"));
}

// While a connect waits for the cloud, which may never answer, the household can start anew.
TEST_F(ConnectToAnOddCloud, ASlowCloudHoldsUpNoOtherSetup) {
    // The handler runs for the login and again for the export, so it waits on a shared future,
    // which can be waited on repeatedly and stays ready after the release.
    std::promise<void> release;
    cloud.respond_with([released = release.get_future().share()](const Request& request) {
        released.wait();
        if (request.path == "/api/login") return FakeAnswer{.headers = {{"set-cookie", "quenro=a"}}};
        return json_answer(200, R"({"user": {"id": 7, "name": "anna", "hash": "!"}})");
    });
    TestClient first(copy.port());
    first.start(connect());
    // The other setup may begin only when the connect is known to be waiting at the cloud.
    // Otherwise it could finish first, and the connect would be refused before it ever asked.
    cloud.wait_for_requests(1);

    copy.expect({{.name = "meanwhile", .request = fresh("admin", "long enough"), .has = Object{{"admin", true}}}});
    // The connect goes on and finds that an account was made meanwhile. It has to look again after
    // the cloud's answer, since the look at its beginning saw none, and it must drop both the
    // export and the token.
    release.set_value();
    const auto connected = first.read_response();
    EXPECT_EQ(connected.status, 409);
    EXPECT_EQ(json_of(connected)["error"], "This Quenro already has its designer; sign in.");
    EXPECT_FALSE(is_file(copy.data_dir() / "designers/anna/data.db"));
    EXPECT_EQ(must(get_setting(*copy.core_db(), "cloud_token")), std::nullopt);
}

TEST(StartFresh, MakesTheAdminForWhoeverHasTheCode) {
    // Without a cloud's address there is nothing to connect to, but starting fresh still works.
    const TestServer copy(self_hosted_copy_of(""));
    const auto sign_up =
        post("/api/signup", Object{{"name", "mallory"}, {"email", "m@example.com"}, {"password", "long enough"}});

    // Nothing here makes an account, so the copy is still empty for the right call below. The
    // password's length counts characters and not bytes: seven times "é" is 14 bytes and yet too
    // short, while eight of them are accepted.
    copy.expect({
        {.name = "stranger", .request = sign_up, .status = 403, .error = "Accounts are made by an admin here."},
        {.name = "verify",
         .request = with_password("/api/cloud/verify"),
         .status = 404,
         .error = "No account here yet."},
        {.name = "wrong code", .request = fresh("admin", "long enough", "12345"), .status = 403, .error = wrong_code},
        {.name = "odd name", .request = fresh("a b", "long enough"), .status = 400, .contains = "A name of 3 to 30"},
        {.name = "7 characters", .request = fresh("admin", "ééééééé"), .status = 400, .contains = "8 characters"},
    });
    // The server writes its log on its own time, so the line is waited for instead of being
    // expected at once.
    EXPECT_TRUE(eventually([&] { return copy.log().contains("the setup code is 123456\n"); }));
    const auto admin = signed_in_by(copy, fresh("Admin", "éééééééé"));
    // The code works for one admin: the next try gets 404 in spite of a right code. The sign-up
    // that was refused before is now open.
    copy.expect({
        {.name = "admin",
         .as = admin,
         .request = get("/api/status"),
         .has = Object{{"user", "admin"}, {"admin", true}}},
        {.name = "again", .request = fresh("other", "long enough"), .status = 404, .contains = "already has its admin"},
        {.name = "now anyone may sign up", .request = sign_up},
    });
}

// An answer may set several cookies, the session's among them, so each is looked at.
bool makes_the_browser_known(const TestResponse& response) {
    return std::ranges::any_of(response.headers.get_all("set-cookie"),
                               [](std::string_view cookie) { return cookie.starts_with("quenro_known_"); });
}

// In host mode every device of the network reaches the copy, so that a guest's guesses at verify would lock its owner
// out: only she, signed in, may ask there. The browser that set the copy up is known to her account.
TEST(HostMode, OnlyTheSignedInOwnerVerifiesAndHerSetUpBrowserIsKnown) {
    TestServer cloud;
    cloud.account("anna");
    auto setup = self_hosted_copy_of(cloud.url());
    setup.environment["QUENRO_HOST_MODE"] = "1";
    const TestServer copy(setup);
    const auto connected = copy.send(connect());
    EXPECT_TRUE(makes_the_browser_known(connected));
    const auto here =
        signed_in_by(copy, post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}}));

    for (int guest = 0; guest < 110; ++guest) {
        const auto guess = with_password("/api/cloud/verify", fmt::format("guess {}", guest));
        const auto answer = copy.send(from_client(fmt::format("192.168.{}.{}", guest / 200, 2 + (guest % 200)), guess));
        ASSERT_EQ(answer.status, 401);
        ASSERT_EQ(json_of(answer)["error"], "Sign in first.");
    }
    // The owner still signs in from an address the copy hasn't seen, which would fail if the
    // guests' tries had counted against her account.
    copy.expect({
        {.name = "the owner from a new device",
         .request = from_client("192.168.9.9",
                                post("/api/login", Object{{"name", "anna"}, {"password", TestServer::password}}))},
        {.name = "the owner, signed in",
         .as = here,
         .request = with_password("/api/cloud/verify"),
         .has = Object{{"state", "ok"}}},
    });

    // A second server from the same setup has no account yet, so starting fresh can show that it
    // marks the browser too.
    const TestServer fresh_copy(setup);
    EXPECT_TRUE(makes_the_browser_known(fresh_copy.send(fresh("admin", "long enough"))));
}

TEST(StartFresh, TheCodeCannotBeGuessed) {
    // No cloud answers at this address, so a 403 instead of a 502 shows that the code is checked
    // before the cloud is asked.
    const TestServer copy(self_hosted_copy_of("http://127.0.0.1:1"));
    // Ten rounds of two requests make 20 wrong codes from one address, spread over both routes.
    // After that even the right code gets 429 on either route, while a client at another address
    // may still use it.
    for (int guess = 0; guess < 10; ++guess) {
        copy.expect({{.name = "connect", .request = connect("anna", "0"), .status = 403, .error = wrong_code},
                     {.name = "fresh", .request = fresh("admin", "long enough", "0"), .status = 403}});
    }
    copy.expect({
        {.name = "connect", .request = connect(), .status = 429, .error = "Too many tries from here; try again later."},
        {.name = "fresh", .request = fresh("admin", "long enough"), .status = 429},
        {.name = "another client", .request = from_client("203.0.113.9", fresh("admin", "long enough"))},
    });
}

// As from a client that gives a new address for each guess.
TEST(StartFresh, TheCodeCannotBeGuessedFromManyAddresses) {
    const TestServer copy(self_hosted_copy_of("http://127.0.0.1:1"));
    for (int guess = 0; guess < 12; ++guess) {
        // Each request gets its own address: round 0 uses .0 and .1, and round 11 uses .22 and
        // .23. No address tries twice, so what refuses the right code afterwards must be a count
        // over all of them.
        const auto address = [&](int half) { return fmt::format("198.51.100.{}", (2 * guess) + half); };
        copy.expect(
            {{.name = "connect", .request = from_client(address(0), connect("anna", "0")), .status = 403},
             {.name = "fresh", .request = from_client(address(1), fresh("admin", "long enough", "0")), .status = 403}});
    }
    // The shared limit holds for the network but not for requests from the computer itself, so
    // strangers can't keep the owner from setting up her copy there.
    copy.expect({
        {.name = "the right code, from yet another",
         .request = from_client("203.0.113.9", fresh("admin", "long enough")),
         .status = 429,
         .error = "Too many setup codes were tried on the network within the hour; try again later, or on the "
                  "computer that Quenro runs on."},
        {.name = "the right code, at the computer itself", .request = fresh("admin", "long enough")},
    });
}

}  // namespace
}  // namespace quenro::cloud
