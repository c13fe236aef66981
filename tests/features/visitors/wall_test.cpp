/*
 * Likes exhibits and leaves notes on a site's public wall, then reads the wall back as visitors
 * see it. The requests in a list run against one server and build on those before them, so their
 * order matters. Notes also reach the owner as a push, and just the owner may remove them.
 */
#include "db/settings.h"
#include "features/visitors/visited_site.h"
#include "support/fake_service.h"

namespace quenro {
namespace {

using json::Object;

// Without a client of its own a like comes from the same address as the others, so liking an
// exhibit again is a repeat.
TestRequest like(const std::string& exhibit, std::string client = "10.0.0.1") {
    return from_client(std::move(client), post("/api/social/bakery/like/" + exhibit));
}

TestRequest note(std::string_view text, const std::string& site = "bakery") {
    return post("/api/social/" + site + "/note", Object{{"text", text}});
}

using Wall = VisitedSite;

TEST_F(Wall, CountsOneLikeForEachClientAndExhibit) {
    server.expect({
        {.name = "first", .request = like("7"), .has = Object{{"likes", 1}}},
        {.name = "again", .request = like("7"), .has = Object{{"likes", 1}}},
        {.name = "another client", .request = like("7", "10.0.0.2"), .has = Object{{"likes", 2}}},
        {.name = "the last exhibit", .request = like("500"), .has = Object{{"likes", 1}}},
        {.name = "beyond it", .request = like("501"), .error = "no such exhibit"},
        {.name = "negative", .request = like("-1"), .status = 400},
        {.name = "all", .request = get("/api/social/bakery"), .has = Object{{"likes", Object{{"7", 2}, {"500", 1}}}}},
        {.name = "bad site", .request = get("/api/social/a_b"), .error = "no such site"},
        {.name = "nobody's site", .request = post("/api/social/nobodys/like/1"), .error = "no such site"},
    });
    // Refusals need this header too, or a page on another origin couldn't read the error.
    EXPECT_EQ(server.send(like("501")).header("access-control-allow-origin"), "*");
}

TEST_F(Wall, TakesOneNoteFromAClientOnEachSiteAndTellsTheOwner) {
    const FakeService push;
    must(set_setting(*db, "notify", push.url()));

    // A note is cut to 160 characters before it is trimmed, so 170 spaces and a word come out
    // empty. The half minute starts with a note that was taken, not with a refused one, and runs
    // for each client and site separately.
    server.expect({
        {.name = "nobody's site", .request = note("Hi", "nobodys"), .error = "no such site"},
        {.name = "cut, then trimmed",
         .request = note(std::string(170, ' ') + "late"),
         .error = "Write something first."},
        {.name = "not text",
         .request = {.method = "POST", .target = "/api/social/bakery/note", .body = "\xFF"},
         .status = 400},
        {.name = "refusals didn't count", .request = note(std::string(200, 'x')), .has = Object{{"ok", true}}},
        {.name = "too soon", .request = note("Hi"), .error = "One note every half a minute, please."},
        {.name = "another client", .request = from_client("10.0.0.2", note("Hi")), .has = Object{{"ok", true}}},
        {.name = "another site", .request = note("Hi", "garage"), .has = Object{{"ok", true}}},
    });

    // The wall shows older notes first, so this is the long one and not the "Hi" that followed it.
    const auto stored = server.call(get("/api/social/bakery"))["notes"][0];
    EXPECT_EQ(stored["name"], "");
    EXPECT_EQ(stored["text"], std::string(160, 'x'));
    const auto pushed = push.wait_for_requests(1).at(0);
    // The note came without a name, which is stored as empty and told to the owner as "A visitor".
    EXPECT_EQ(pushed.headers.get("title"), "New note on the wall");
    EXPECT_EQ(pushed.body, "A visitor: " + std::string(160, 'x'));
}

TEST_F(Wall, KeepsThreeHundredNotesAndShowsTheNewestForty) {
    insert_rows(300, "INSERT INTO notes(site, name, text, time) SELECT 'bakery', '', i, 0");
    // This row gets id 301, right after the wall's 300, and its site mustn't lose it when the wall
    // is shortened.
    insert_rows(1, "INSERT INTO notes(site, name, text, time) SELECT 'other', '', i, 0");
    server.call(note("301"));

    const auto wall = server.call(get("/api/social/bakery"));
    EXPECT_EQ(wall["total"], 300);
    // The new note pushes out the oldest, which keeps the total at 300. The newest forty are then
    // 262 to 301, with the newest last.
    EXPECT_EQ(wall["notes"][0]["text"], "262");
    EXPECT_EQ(wall["notes"][39]["text"], "301");

    // Removing note 301 through the bakery reports no error but touches nothing, as that note
    // belongs to "other". Only note 3 goes, which makes 299.
    server.expect({
        {.name = "another removes", .as = ben, .request = del("/api/social/bakery/note/2"), .status = 403},
        {.name = "another site's note", .as = anna, .request = del("/api/social/bakery/note/301")},
        {.name = "the owner removes", .as = anna, .request = del("/api/social/bakery/note/3")},
        {.name = "one fewer", .request = get("/api/social/bakery"), .has = Object{{"total", 299}}},
    });
    EXPECT_EQ(query_text(*db, "SELECT COUNT(*) FROM notes WHERE site = 'other'"), "1");
}

TEST_F(Wall, FailedWritesAreReported) {
    // Stored before the writes break, so that the removal below finds a note with id 1 to fail on.
    insert_rows(1, "INSERT INTO notes(site, name, text, time) SELECT 'bakery', '', i, 0");
    break_writes(*db, "INSERT", "likes");
    break_writes(*db, "INSERT", "notes");
    break_writes(*db, "DELETE", "notes");

    server.expect({
        {.name = "like", .request = like("1"), .error = "couldn't save: broken"},
        {.name = "note", .request = note("Hi"), .error = "couldn't save: broken"},
        {.name = "removal", .as = anna, .request = del("/api/social/bakery/note/1"), .status = 500},
    });
}

}  // namespace
}  // namespace quenro
