// The storage quota counts the bytes that projects take, whatever their script; the list shows each one's size in
// characters beside it.

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

// The tea site takes 1,050,000 × 3 = 3,150,000 bytes and the second text 1,048,576 more. That
// makes 4,198,576 before the rest of either document, just over the quota of 4 × 1,048,576 =
// 4,194,304. Counted in characters the two would come to about 2.1 million and fit, so the refusal
// shows that bytes decide.
TEST(Quota, CountsBytesNotCharacters) {
    TestServer server({.environment = {{"QUENRO_USER_MB", "4"}}});
    const auto anna = server.account("anna");
    // A million characters of three bytes each.
    std::string chinese;
    for (int count = 0; count < 1'050'000; ++count) chinese += "茶";
    server.call(anna, put("/api/projects/tea", small_site("Tea", chinese)));

    const auto stored = server.send(anna, get("/api/projects/tea")).body;
    const auto list = server.call(anna, get("/api/projects"));
    EXPECT_EQ(list["bytes"], json::Value(std::ssize(stored)));
    // Each of those characters takes three bytes but counts as one, so the size is two less than
    // the bytes for each of them.
    EXPECT_EQ(list["projects"][0]["size"], json::Value(std::ssize(stored) - 2 * 1'050'000)) << "in characters";

    server.expect({{.name = "a megabyte more",
                    .as = anna,
                    .request = put("/api/projects/more", small_site("More", std::string(1 << 20, 'x'))),
                    .status = 413,
                    .contains = "Not saved: your sites would take 4.1 MB, more than the 4 MB an account has here."}});
}

TEST(Quota, HoldsForTheTablesToo) {
    TestServer server({.environment = {{"QUENRO_USER_MB", "1"}}});
    const auto anna = server.account("anna");
    save_site(server, anna, "tea", tea_shop(5));
    const auto tables_of = [](size_t name_bytes) {
        const json::Object tea{{"id", "tea"}, {"name", std::string(name_bytes, 'x')}};
        const json::Object table{{"id", "goods"}, {"items", json::Array{tea}}};
        return put("/api/projects/tea/tables", json::Object{{"collections", json::Array{table}}});
    };

    // The refused tables carry a name of 3,145,728 bytes, so with the rest of the site the sum is
    // a little above 3 MB, and the message rounds it up to 3.1.
    server.expect({
        {.name = "within the quota", .as = anna, .request = tables_of(1000)},
        {.name = "above it",
         .as = anna,
         .request = tables_of(3 << 20),
         .status = 413,
         .contains = "Not saved: your sites would take 3.1 MB, more than the 1 MB an account has here."},
    });
    // The refused write changed nothing: the item still has the name from the write before it.
    const auto stored = server.call(anna, get("/api/projects/tea"));
    EXPECT_EQ(stored["collections"][0]["items"][0]["name"], std::string(1000, 'x'));
}

// Publishing stores where the site is, which may take an account above its quota; taking it off line never fails so.
TEST(Quota, HoldsForTheAddressThatPublishingStores) {
    TestServer server({.environment = {{"QUENRO_USER_MB", "1"}}});
    const auto anna = server.account("anna");
    const auto site_of = [](size_t bytes) {
        return small_site("Menu", std::string(bytes, 'x'), {{"publish", "menu"}});
    };
    save_site(server, anna, "menu", site_of(0));
    const auto room = (1 << 20) - server.call(anna, get("/api/projects"))["bytes"].i64_or();
    // Each x adds one byte, so this leaves the account two bytes below its quota. Publishing turns
    // the stored "menu" into "anna/menu", five bytes longer, which ends three bytes above.
    save_site(server, anna, "menu", site_of(room - 2));

    server.expect({
        {.name = "published",
         .as = anna,
         .request = post("/api/publish", json::Object{{"project", "menu"}}),
         .status = 413,
         .contains = "Not saved: your sites would take 1.1 MB, more than the 1 MB an account has here."},
        {.name = "not on line", .request = get("/sites/anna/menu/"), .status = 404},
        {.name = "taken off line", .as = anna, .request = del("/api/projects/menu/publish")},
    });
}

}  // namespace
}  // namespace quenro
