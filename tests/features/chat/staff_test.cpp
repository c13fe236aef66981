#include "chat_site.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

class Staff : public ChatSite {
protected:
    static TestRequest add(std::string_view name, std::string_view password) {
        return post("/api/projects/cafe/staff", Object{{"name", name}, {"password", password}});
    }
    static TestRequest set_password(int64_t id, std::string_view password, std::string_view site = "cafe") {
        return post(fmt::format("/api/projects/{}/staff/{}", site, id), Object{{"password", password}});
    }
    static TestRequest remove(int64_t id, std::string_view site = "cafe") {
        return del(fmt::format("/api/projects/{}/staff/{}", site, id));
    }

    const TestRequest overview = get("/api/projects/cafe/chat");
    const TestRequest switch_off = put("/api/projects/cafe/chat", Object{});
};

const std::string too_short = "A password of 6 characters or more, please.";

TEST_F(Staff, OnlyTheOwnerManagesThem) {
    for (const auto& request : {overview, switch_off, add("Ben", "secret"), set_password(1, "secret"), remove(1)}) {
        server.expect({
            {.name = "signed out: " + request.target, .request = request, .status = 401},
            {.name = "the admin: " + request.target, .as = server.admin(), .request = request, .status = 403},
        });
    }
}

TEST_F(Staff, AreAddedBesideTheOwner) {
    const auto owner_id = server.call(anna, overview)["staff"][0]["id"].i64_or();
    server.expect({
        {.name = "no name", .as = anna, .request = add("\a ", ""), .status = 400, .error = "A name, please."},
        {.name = "five letters", .as = anna, .request = add("Ben", "ééééé"), .status = 400, .error = too_short},
        {.name = "six letters", .as = anna, .request = add(" Ben ", "éééééé")},
        {.name = "twice",
         .as = anna,
         .request = add("Ben", "secret"),
         .status = 409,
         .error = "There is already someone of that name."},
        {.name = "long name", .as = anna, .request = add(std::string(29, 'C') + " Clark", "secret")},
        {.name = "removing the owner",
         .as = anna,
         .request = remove(owner_id),
         .status = 400,
         .error = "The site's owner is always there (turn the chat off instead)."},
        {.name = "the owner's password",
         .as = anna,
         .request = set_password(owner_id, "secret"),
         .status = 400,
         .error = "The owner chats with their Quenro password (change it in My settings)."},
    });

    const auto me = owner();
    store_messages(visitor("Zoe"), me, 2);
    store_messages(me, visitor("Silent"), 1);
    const auto chat = server.call(anna, overview);
    EXPECT_EQ(column(chat["staff"], "name"), (Array{"Ben", std::string(29, 'C'), "anna"}));
    EXPECT_EQ(column(chat["staff"], "owner"), (Array{0, 0, 1}));
    EXPECT_EQ(chat["staff"][0]["seen"], 0);
    EXPECT_EQ(chat["customers"], 1);
    EXPECT_EQ(chat["live"], true);
}

TEST_F(Staff, ANewPasswordOrRemovalSignsThemOut) {
    save_site(server, anna, "other");
    const auto id = add_staff("Ben");
    const auto before = join(as_staff("Ben"));
    server.expect({
        {.name = "password through another site", .as = anna, .request = set_password(id, "stolen", "other")},
        {.name = "removal through another site", .as = anna, .request = remove(id, "other")},
        {.name = "untouched", .request = before.get("people")},
        {.name = "too short", .as = anna, .request = set_password(id, "12345"), .status = 400, .error = too_short},
        {.name = "new password", .as = anna, .request = set_password(id, "a new one")},
        {.name = "signed out", .request = before.get("people"), .status = 401},
    });

    const auto after = join(as_staff("Ben", "a new one"));
    EXPECT_EQ(after.id, before.id);
    server.expect({
        {.name = "remove", .as = anna, .request = remove(id)},
        {.name = "removed", .request = after.get("people"), .status = 401},
        {.name = "out of reach", .request = owner().write(after, "Hello"), .status = 403},
    });
}

TEST_F(Staff, AFailedWriteIsReportedAndChangesNothing) {
    const auto id = add_staff("Ben");
    const auto ben = join(as_staff("Ben"));
    break_writes(*db, "INSERT", "settings");
    break_writes(*db, "INSERT", "chat_people");
    break_writes(*db, "DELETE", "staff");
    server.expect({
        {.name = "switch", .as = anna, .request = switch_off, .status = 500, .error = "broken"},
        {.name = "add", .as = anna, .request = add("Cy", "secret"), .status = 500, .error = "broken"},
        {.name = "remove", .as = anna, .request = remove(id), .status = 500, .error = "broken"},
        {.name = "still in", .request = ben.get("people")},
    });

    break_writes(*db, "DELETE", "chat_tokens");
    server.expect({
        {.name = "password", .as = anna, .request = set_password(id, "a new one"), .status = 500, .error = "broken"},
        {.name = "the old one holds", .request = join_request(as_staff("Ben"))},
    });
    EXPECT_EQ(column(server.call(anna, overview)["staff"], "name"), (Array{"Ben", "anna"}));
}

}  // namespace
}  // namespace quenro
