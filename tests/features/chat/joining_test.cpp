#include <thread>
#include <vector>

#include "chat_site.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

class Joining : public ChatSite {};

const std::string not_joined = "Join the chat first.";
const std::string wrong_password = "That staff name or password isn't right.";

TEST_F(Joining, NeedsASiteWithItsChatOnAndAName) {
    const auto early = visitor("Early");
    server.expect({
        {.name = "on by default", .request = get("/api/chat/cafe/info"), .has = Object{{"on", true}}},
        {.name = "no such project", .request = get("/api/chat/other/info"), .has = Object{{"on", false}}},
        {.name = "not an id", .request = get("/api/chat/a_b/info"), .status = 400, .error = "no such site"},
        {.name = "blank name",
         .request = join_request({{"name", " \a\t"}}),
         .status = 400,
         .error = "Your name, please."},
        {.name = "cleaned", .request = join_request({{"name", "\a  Zoë \t"}}), .contains = R"("name":"Zoë")"},
        {.name = "cut, then trimmed again",
         .request = join_request({{"name", std::string(39, 'a') + " b"}}),
         .contains = std::string(39, 'a') + '"'},
        {.name = "switch off",
         .as = anna,
         .request = put("/api/projects/cafe/chat", Object{{"on", "yes"}}),
         .has = Object{{"on", false}, {"live", false}}},
        {.name = "off", .request = get("/api/chat/cafe/info"), .has = Object{{"on", false}}},
        {.name = "late",
         .request = join_request({{"name", "Late"}}),
         .status = 403,
         .error = "Chat is off on this site."},
        {.name = "who joined stays", .request = early.get("people")},
    });
    EXPECT_EQ(server.send(get("/api/chat/a_b/info")).header("access-control-allow-origin"), "*");
}

TEST_F(Joining, ABodyMustBeText) {
    for (const std::string route : {"join", "leave", "away", "send"}) {
        const TestRequest request{.method = "POST", .target = "/api/chat/cafe/" + route, .body = "\"\xff\""};
        server.expect({{.name = route, .request = request, .status = 400, .contains = "UTF-8"}});
    }
}

TEST_F(Joining, OnlyTriesWithANameCount) {
    const auto request = [](std::string_view name) { return post("/api/chat/cafe/join", Object{{"name", name}}); };
    for (int round = 0; round < 100; ++round) {
        server.expect(
            {{.name = "blank", .request = request(""), .status = 400}, {.name = "named", .request = request("Zoe")}});
    }
    server.expect({{.name = "one too many", .request = request("Zoe"), .status = 429}});
}

TEST_F(Joining, NamesThatDifferInCaseAreDifferentStaff) {
    server.call(get("/api/chat/cafe/info"));
    add_staff("Anna", "a namesake's");
    add_staff("Ben", "the first");
    add_staff("ben", "the second");

    server.expect({
        {.name = "Ben", .request = join_request(as_staff("Ben", "the first")), .contains = R"("Ben","staff":true)"},
        {.name = "ben", .request = join_request(as_staff("ben", "the second")), .contains = R"("ben")"},
        {.name = "the namesake", .request = join_request(as_staff("Anna", "a namesake's")), .contains = R"("Anna")"},
        {.name = "the owner", .request = join_request(as_staff("anna")), .contains = R"("anna")"},
        {.name = "the owner in capitals", .request = join_request(as_staff("ANNA")), .contains = R"("anna")"},
        {.name = "the mark is no password",
         .request = join_request(as_staff("anna", "!owner")),
         .status = 401,
         .error = wrong_password},
        {.name = "an account that isn't staff",
         .request = join_request(as_staff("admin")),
         .status = 401,
         .error = wrong_password},
    });
    EXPECT_EQ(owner().id, owner().id);
}

TEST_F(Joining, AStaffMemberOfTheOwnersNameBecomesTheOwner) {
    const auto id = add_staff("ANNA", "another one");
    const auto staff = server.call(anna, get("/api/projects/cafe/chat"))["staff"];
    EXPECT_EQ(column(staff, "id"), Array{id});
    EXPECT_EQ(column(staff, "owner"), Array{1});
    server.expect({{.name = "with the account's password", .request = join_request(as_staff("anna"))}});
}

TEST_F(Joining, FirstRequestsThatComeTogetherMakeOneOwner) {
    {
        std::vector<std::jthread> visitors;
        for (int count = 0; count < 16; ++count) {
            visitors.emplace_back([&] { EXPECT_EQ(json_of(server.send(get("/api/chat/cafe/info")))["on"], true); });
        }
    }
    const auto people = server.call(visitor("Zoe").get("people"))["people"];
    EXPECT_EQ(column(people, "name"), Array{"anna"});
    EXPECT_EQ(column(people, "ago"), Array{nullptr});
}

TEST_F(Joining, AShopCustomerIsTheSamePersonEachTime) {
    const Object account{{"email", "zoe@example.com"}, {"name", "Zoe"}, {"password", "secret"}};
    const auto token = server.call(post("/api/shop/cafe/join", account))["t"];
    const auto first = join({{"ct", token}});
    must(db->execute("UPDATE shop_customers SET name = 'Zoe Li'"));

    server.expect({
        {.name = "again",
         .request = join_request({{"ct", token}, {"name", "Someone"}}),
         .has = Object{{"me", Object{{"id", first.id}, {"name", "Zoe Li"}, {"staff", false}}}}},
        {.name = "the first token lasts", .request = first.get("people")},
        {.name = "an unknown customer", .request = join_request({{"ct", "x"}, {"name", "Yan"}}), .contains = "Yan"},
    });
    EXPECT_NE(visitor("Zoe Li").id, first.id);
}

TEST_F(Joining, ATokenWorksOnItsSiteUntilItLeaves) {
    save_site(server, anna, "other");
    save_site(server, server.account("ben"), "bens");
    const auto phone = owner();
    const auto desk = owner();
    const Chatter elsewhere{.site = "other", .token = phone.token};
    const Chatter from_a_backup{.site = "cafe", .token = *query_text(*db, "SELECT token FROM chat_tokens")};
    const Chatter at_bens{.site = "bens", .token = desk.token};

    server.expect({
        {.name = "another site", .request = elsewhere.get("people"), .status = 401, .error = not_joined},
        {.name = "as stored", .request = from_a_backup.get("people"), .status = 401},
        {.name = "away", .request = phone.post("away", {{"away", true}}), .has = Object{{"away", true}}},
        {.name = "away on both", .request = desk.get("people"), .contains = R"({"away":true)"},
        {.name = "leave", .request = phone.post("leave"), .has = Object{{"ok", true}}},
        {.name = "left", .request = phone.post("away"), .status = 401, .error = not_joined},
        {.name = "the other stays", .request = desk.post("away", {{"away", 1}}), .has = Object{{"away", false}}},
        {.name = "leave at another designer's site", .request = at_bens.post("leave")},
        {.name = "still there", .request = desk.get("people")},
        {.name = "leave too", .request = desk.post("leave")},
        {.name = "left too", .request = desk.get("people"), .status = 401},
    });
}

// Where every request at this computer acts as the admin, the admin owns every site and has no password to give. A
// page of another origin is no request of the owner's.
TEST(JoiningWithoutSignIn, TheOwnerNeedsNoPassword) {
    TestServer server({.accounts = Accounts::Off});
    save_site(server, server.admin(), "cafe");
    server.call(post("/api/projects/cafe/staff", Object{{"name", "Ben"}, {"password", "Ben's own"}}));

    const auto join = [](const json::Object& body) { return post("/api/chat/cafe/join", body); };
    const auto own = "http://127.0.0.1:" + std::to_string(server.port());
    server.expect({
        {.name = "the owner",
         .request = join({{"name", "Admin"}, {"staff", true}, {"password", "any guess"}}),
         .contains = R"("name":"admin","staff":true)"},
        {.name = "the owner, with none", .request = join({{"name", "admin"}, {"staff", true}}), .contains = "\"t\""},
        {.name = "the owner, at a page of the server's own",
         .request = from_page(own, join({{"name", "admin"}, {"staff", true}})),
         .contains = R"("name":"admin","staff":true)"},
        {.name = "the owner's name, at a page of another site",
         .request = from_page("http://evil.example", join({{"name", "admin"}, {"staff", true}})),
         .contains = R"("name":"admin","staff":false)"},
        {.name = "the owner's name, at a sandboxed page",
         .request = from_page("null", join({{"name", "admin"}, {"staff", true}})),
         .contains = R"("staff":false)"},
        {.name = "the owner's name, at another port",
         .request = from_page("http://127.0.0.1:1", join({{"name", "admin"}, {"staff", true}})),
         .contains = R"("staff":false)"},
        {.name = "staff, at a page of another site",
         .request =
             from_page("http://evil.example", join({{"name", "Ben"}, {"staff", true}, {"password", "Ben's own"}})),
         .contains = R"("name":"Ben","staff":true)"},
        {.name = "staff with their own",
         .request = join({{"name", "Ben"}, {"staff", true}, {"password", "Ben's own"}}),
         .contains = R"("staff":true)"},
        {.name = "staff with another",
         .request = join({{"name", "Ben"}, {"staff", true}, {"password", "any guess"}}),
         .status = 401,
         .error = wrong_password},
        {.name = "no such staff",
         .request = join({{"name", "Cleo"}, {"staff", true}}),
         .status = 401,
         .error = wrong_password},
    });
}

TEST_F(Joining, FailedWritesAreReported) {
    const auto zoe = visitor("Zoe");
    break_writes(*db, "INSERT", "chat_tokens");
    break_writes(*db, "DELETE", "chat_tokens");
    break_writes(*db, "UPDATE", "chat_people");

    server.expect({
        {.name = "join", .request = join_request({{"name", "Yan"}}), .status = 500, .error = "broken"},
        {.name = "leave", .request = zoe.post("leave"), .status = 500, .error = "broken"},
        {.name = "away", .request = zoe.post("away"), .status = 500, .error = "broken"},
    });
    EXPECT_THAT(query_rows(*db, "SELECT 1 FROM chat_people WHERE name = 'Yan'"), testing::IsEmpty());
}

}  // namespace
}  // namespace quenro
