#include "base/base64.h"
#include "base/clock.h"
#include "base/files.h"
#include "chat_site.h"
#include "db/settings.h"
#include "support/deletion_race.h"
#include "support/fake_service.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

class Messages : public ChatSite {
protected:
    // From a new visitor, who hasn't sent too fast.
    TestRequest sending(Object content) const {
        content.set("to", boss.id);
        return visitor("Zoe").post("send", content);
    }

    const Chatter boss = owner();
};

std::string picture_of(std::string_view bytes) {
    return "data:image/png;base64," + base64_encode(bytes);
}

TEST_F(Messages, VisitorsReachOnlyTheStaff) {
    save_site(server, anna, "other");
    const auto zoe = visitor("Zoe");
    const auto yan = visitor("Yan");
    const std::string refused = "You can't chat with that person.";

    server.expect({
        {.name = "to a visitor", .request = zoe.write(yan, "Hi"), .status = 403, .error = refused},
        {.name = "to oneself", .request = boss.write(boss, "Hi"), .status = 403, .error = refused},
        {.name = "to another site", .request = boss.write(visitor("Far", "other"), "Hi"), .status = 403},
        {.name = "reading",
         .request = zoe.get("msgs", fmt::format("with={}", yan.id)),
         .status = 403,
         .error = refused},
        {.name = "to staff", .request = zoe.write(boss, "Private")},
        {.name = "from staff", .request = boss.write(zoe, "Private too")},
        {.name = "others see none of it",
         .request = yan.get("msgs", fmt::format("with={}", boss.id)),
         .has = Object{{"msgs", Array{}}}},
        {.name = "nor by waiting", .request = yan.get("wait"), .has = Object{{"msgs", Array{}}, {"last", 2}}},
    });
}

// Messages on their way as the owner deletes the site, who then makes a new one under its id. Each visitor may send
// only so often, so each writer has many.
TEST_F(Messages, AMessageForADeletedSiteIsRefusedAndNeverReachesTheNextSiteOfItsId) {
    constexpr size_t writers = 8;
    std::vector<std::vector<Chatter>> visitors(writers);
    for (auto& own : visitors) {
        while (own.size() < 32) own.push_back(visitor("Zoe"));
    }
    std::vector<size_t> sent(writers);
    write_while_deleting(server, anna, "cafe", writers, [&](size_t writer) {
        const auto& from = visitors[writer][sent[writer]++ % visitors[writer].size()];
        const auto status = server.send(from.write(boss, "Hi")).status;
        EXPECT_THAT(status, testing::AnyOf(200, 401, 403, 404, 429));
        return status == 200;
    });
    save_site(server, anna, "cafe");
    EXPECT_EQ(query_rows(*db, "SELECT id FROM chat_msgs").size(), 0U);
}

TEST_F(Messages, ContentIsCleanedAndChecked) {
    constexpr size_t most_bytes = 8 << 20;
    const auto refused = [&](std::string name, std::string picture, int status, std::string error) {
        return Exchange{.name = std::move(name),
                        .request = sending({{"pic", std::move(picture)}}),
                        .status = status,
                        .error = std::move(error)};
    };
    server.expect({
        {.name = "blank", .request = sending({{"text", "  \t\n"}}), .status = 400, .error = "Nothing to send."},
        {.name = "lines stay", .request = sending({{"text", " a\t\r\nb "}}), .contains = R"("text":"a\nb")"},
        {.name = "cut",
         .request = sending({{"text", std::string(1999, 'a') + "\téz"}}),
         .contains = std::string(1999, 'a') + "é\""},
        refused("an address", "https://example.com/a.png", 400, "A picture, please."),
        refused("a drawing", "data:image/svg+xml;base64,AAAA", 400, "A PNG, JPEG, WebP or GIF picture, please."),
        refused("no padding", "data:image/png;base64,AA", 400, "That picture couldn't be read."),
        refused("too large", picture_of(std::string(most_bytes + 1, 'x')), 413, "Pictures up to 8 MB."),
        {.name = "the largest", .request = sending({{"pic", picture_of(std::string(most_bytes, 'x'))}})},
    });

    break_writes(*db, "INSERT", "chat_msgs");
    const auto pictures = [&] { return list_files_below(server.data_dir() / "designers/anna/chat/cafe").size(); };
    const auto kept = pictures();
    server.expect({
        {.name = "not stored", .request = sending({{"text", "Hi"}}), .status = 500, .error = "broken"},
        {.name = "nor its picture", .request = sending({{"pic", picture_of("x")}}), .status = 500, .error = "broken"},
    });
    EXPECT_EQ(pictures(), kept);
}

TEST_F(Messages, APictureIsServedToWhoeverKnowsItsName) {
    for (const std::string type : {"png", "jpeg", "webp", "gif"}) {
        const auto sent = server.call(sending({{"pic", "image/" + type + ";base64," + base64_encode("<html>")}}));
        const auto name = sent["msg"]["pic"].string_or();
        const auto picture = server.send(get("/api/chat/cafe/pic/" + name));
        EXPECT_EQ(picture.body, "<html>");
        EXPECT_EQ(picture.header("content-type"), "image/" + type);
        EXPECT_EQ(picture.header("cache-control"), "private, max-age=31536000");
        EXPECT_EQ(picture.header("x-content-type-options"), "nosniff");
        EXPECT_EQ(picture.header("content-security-policy"), "sandbox");
        EXPECT_EQ(server.send(get("/api/chat/other/pic/" + name)).status, 404);
    }
    for (const std::string path : {"cafe/pic/a.png", "cafe/pic/..%2F..%2Fdata.db", "..%2F/pic/a.png"}) {
        server.expect({{.name = path, .request = get("/api/chat/" + path), .status = 404, .error = "no"}});
    }
}

TEST_F(Messages, AHastySenderIsSlowedDownOnTheirOwnSiteOnly) {
    save_site(server, server.account("bea"), "bar");
    const auto zoe = visitor("Zoe");
    const auto twin = visitor("Twin", "bar");
    ASSERT_EQ(twin.id, zoe.id);

    // On a busy machine the half second can pass between two requests, but not every time.
    EXPECT_TRUE(eventually([&] { return json_of(server.send(zoe.write(boss, "Hi")))["error"] == "Slower, please."; }));
    server.expect({{.name = "the same id elsewhere", .request = twin.write(boss, "Hi")}});
    EXPECT_TRUE(eventually([&] { return server.send(zoe.write(boss, "Hi")).status == 200; }));
}

TEST_F(Messages, ReadingGivesTheNewestAndMarksOnlyWhatCameIn) {
    const auto zoe = visitor("Zoe");
    store_messages(zoe, boss, 249);
    store_messages(boss, zoe, 1);
    const auto unread = [&](const Chatter& reader) { return server.call(reader.get("people"))["people"][0]["unread"]; };
    EXPECT_EQ(unread(boss), 249);

    const auto messages = server.call(boss.get("msgs", fmt::format("with={}", zoe.id)))["msgs"].items();
    ASSERT_EQ(messages.size(), 200);
    EXPECT_EQ(messages.front(),
              (Object{{"id", 51}, {"from", zoe.id}, {"to", boss.id}, {"text", "51"}, {"pic", ""}, {"time", 1000}}));
    EXPECT_EQ(messages.back()["from"], boss.id);
    EXPECT_EQ(unread(boss), 0);
    EXPECT_EQ(unread(zoe), 1);
}

TEST_F(Messages, ThePeopleListPutsFirstWhoNeedsAnAnswer) {
    add_staff("Ben");
    const Chatter ben{.id = join(as_staff("Ben")).id};
    add_staff("Al");
    const auto unread = visitor("Unread");
    server.call(unread.post("send", {{"to", boss.id}, {"text", "Look"}, {"pic", picture_of("x")}}));
    set_seen(unread, now_secs() - 600);
    store_messages(boss, visitor("Online"), 1);
    const auto away = visitor("Away");
    store_messages(boss, away, 2);
    server.call(away.post("away", {{"away", true}}));
    const auto bens = visitor("Ben's");
    store_messages(bens, ben, 1);
    store_messages(ben, bens, 1);
    set_seen(bens, 1);
    const auto silent = visitor("Silent");

    const auto people = server.call(boss.get("people"))["people"];
    EXPECT_EQ(column(people, "name"), (Array{"Unread", "Online", "Away", "Ben", "Ben's", "Al"}));
    EXPECT_EQ(column(people, "online"), (Array{false, true, false, false, false, false}));
    EXPECT_EQ(column(people, "last"), (Array{"📷", "1", "2", nullptr, nullptr, nullptr}));
    EXPECT_GE(people[0]["ago"].i64_or(), 600);
    EXPECT_EQ(column(server.call(silent.get("people"))["people"], "name"), (Array{"anna", "Ben", "Al"}));
}

TEST_F(Messages, TheOwnerHearsOfVisitorsWhomNobodyIsThereFor) {
    FakeService push([](const Request&) { return FakeAnswer{}; });
    must(set_setting(*db, "notify", push.url()));
    const auto gone = visitor("Gone");
    set_seen(gone, 1);

    server.call(boss.write(gone, "From staff"));
    server.call(sending({{"text", "While someone is there"}}));
    set_seen(boss, now_secs() - 45);
    server.call(sending({{"text", "Anyone?"}}));
    push.wait_for_requests(1);
    server.call(sending({{"pic", picture_of("x")}}));

    std::vector<std::string> texts;
    for (const auto& request : push.wait_for_requests(2)) texts.push_back(request.body);
    EXPECT_THAT(texts, testing::ElementsAre("Chat: Zoe -> anna: Anyone?", "Chat: Zoe -> anna: (a picture)"));
}

}  // namespace
}  // namespace quenro
