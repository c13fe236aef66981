/*
 * Posts forms as visitors do and reads back through the owner's list what was stored. Most tests
 * share a fixture with Anna's site "bakery" and Ben's "garage", and its entries() gives Anna's
 * list with the newest entry first, so at(0) is the entry posted last. Around that they check the
 * thank-you page, the limits on size and number, the unseen counts and failing writes. The mail
 * test builds its own server, because that server must be told of the mail server when it starts.
 */
#include <atomic>

#include "base/text.h"
#include "db/settings.h"
#include "features/visitors/visited_site.h"
#include "net/url.h"
#include "support/deletion_race.h"
#include "support/test_mail_server.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

TestRequest form_post(const TextPairs& fields, const std::string& site_and_form = "bakery/contact") {
    return {.method = "POST",
            .target = "/api/form/" + site_and_form,
            .headers = {{"content-type", "application/x-www-form-urlencoded"}},
            .body = form_urlencode(fields)};
}

// Repeats whole characters: 5000 times "é" is 10,000 bytes, which lets a test tell a limit in
// characters from one in bytes.
std::string repeated(std::string_view text, size_t times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

struct Forms : VisitedSite {
    Array entries() const { return server.call(anna, get("/api/forms/bakery"))["entries"].items(); }

    const TextPairs hello{{"message", "Hello"}};
    const std::string thanks = "Thank you — it's been sent.";
};

TEST_F(Forms, KeepsTheFirstFortyFieldsInOrderAndCutsThem) {
    // This makes 45 fields, and the empty _hp isn't kept. The two b and the long one take places 0
    // to 2, so "more" number i lands at place i + 3 and the fortieth field, at place 39, holds 36.
    TextPairs posted{{"b", " 1 "}, {"b", "2"}, {"_hp", ""}, {repeated("名", 61), repeated("é", 5000)}};
    for (int i = 0; i < 41; ++i) posted.emplace_back("more", std::to_string(i));
    server.call(with_header(form_post(posted), "referer", "https://bakery.example/?a=1&b=2"));

    const auto entry = entries().at(0);
    EXPECT_EQ(entry["form"], "contact");
    EXPECT_EQ(entry["page"], "https://bakery.example/?a=1&b=2");
    EXPECT_EQ(entry["fields"].items().size(), 40);
    EXPECT_EQ(entry["fields"][0], (Array{"b", " 1 "}));
    // Names are cut to 60 characters and values to 4000, counted as characters: in bytes these
    // would be 180 and 8000.
    EXPECT_EQ(entry["fields"][2], (Array{repeated("名", 60), repeated("é", 4000)}));
    EXPECT_EQ(entry["fields"][39], (Array{"more", "36"}));
}

// Entries on their way as the owner deletes the site, who then makes a new one under its id.
TEST_F(Forms, AnEntryForADeletedSiteIsRefusedAndNeverReachesTheNextSiteOfItsId) {
    // Each from a network of its own, which no limit holds back.
    std::atomic<int> writes = 0;
    write_while_deleting(server, anna, "bakery", 16, [&](size_t) {
        const auto address = fmt::format("2001:db8:{:x}::1", writes++);
        // A post that comes before the deletion is kept and one that comes after finds no site.
        // Other answers, such as a 500 from a write that lost the race, fail the test.
        const auto status = server.send(from_client(address, form_post(hello))).status;
        EXPECT_THAT(status, testing::AnyOf(200, 404));
        return status == 200;
    });
    save_site(server, anna, "bakery", small_site("Bakery"));
    EXPECT_EQ(entries().size(), 0U);
}

// Browsers tell a server of another origin only the origin, so the page names itself, and is no field.
TEST_F(Forms, ThePageThatAFormNamesIsWhereItCameFromAndWhereBackLeads) {
    const std::string referer = "https://bakery.example/";
    // A web address in _page wins over the referer. A script address, or one of 2,023 characters,
    // is passed over and the referer stands in for it.
    const struct {
        std::string named;
        std::string page;
    } cases[] = {
        {"https://bakery.example/fa/contact.html?day=1&x=2", "https://bakery.example/fa/contact.html?day=1&x=2"},
        {"javascript:alert(1)", referer},
        {"https://bakery.example/" + std::string(2000, 'a'), referer},
    };
    for (const auto& [named, page] : cases) {
        const auto reply =
            server.send(with_header(form_post({{"_page", named}, {"message", "Hello"}}), "referer", referer));
        // The link needs its & escaped as HTML, while the entry below keeps the address as it was
        // sent.
        EXPECT_THAT(reply.body, testing::HasSubstr("<a href=\"" + replace_all(page, "&", "&amp;") + "\">← Back</a>"));
        const auto entry = entries().at(0);
        EXPECT_EQ(entry["page"], page);
        EXPECT_EQ(entry["fields"], Array{json::Value(Array{"message", "Hello"})});
    }
}

TEST_F(Forms, TheThankYouPageLeadsBackOnlyToAWebAddress) {
    // Quotes and angle brackets are escaped so that a referer can't end the href early. A referer
    // with another scheme, or with a host that isn't plain ASCII, gives way to a step back in the
    // browser's history.
    const std::pair<std::string, std::string> cases[] = {
        {"https://a.example/?a=1&b=\"><i>", "https://a.example/?a=1&amp;b=&quot;&gt;&lt;i&gt;"},
        {"javascript:alert(1)", "javascript:history.back()"},
        {"https://bücher.example/", "javascript:history.back()"},
    };
    for (const auto& [referer, back] : cases) {
        const auto page = server.send(with_header(form_post(hello), "referer", referer));
        EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
        EXPECT_THAT(page.body, testing::EndsWith("<p><a href=\"" + back + "\">← Back</a></p></div>"));
    }
}

TEST_F(Forms, StoresNeitherSpamNorWhatNobodyCouldRead) {
    // The filled _hp comes after 45 other fields, beyond the forty that are kept, so the check for
    // it has to look through the whole post.
    TextPairs trapped_late(45, {"a", "b"});
    trapped_late.emplace_back("_hp", "x");
    const auto empty = "Nothing was sent: the form was empty. Please fill it in first.";

    // Spam gets the same thanks as a real message, and only the empty list at the end shows that
    // it was dropped. _hp and _page don't count as something filled in, and neither does white
    // space, the wide space U+3000 included.
    server.expect({
        {.name = "spam", .request = form_post(trapped_late), .contains = thanks},
        {.name = "no fields",
         .request = form_post({{"_hp", ""}, {"_page", "https://a.example/"}}),
         .status = 400,
         .contains = empty},
        {.name = "blank fields",
         .request = form_post({{"name", " \t"}, {"message", "\u3000\n"}}),
         .status = 400,
         .contains = empty},
        {.name = "bad form name", .request = form_post(hello, "bakery/a_b"), .status = 404},
        {.name = "nobody's site", .request = form_post(hello, "nobodys/contact"), .status = 404},
        {.name = "not a form", .request = post("/api/form/bakery/contact"), .status = 415},
    });
    EXPECT_THAT(entries(), testing::IsEmpty());
}

// The form's name is the sender's to choose, so a site's forms count together.
TEST_F(Forms, ABurstFromOneClientToASitesFormsIsCutShortAndOthersStillGetThrough) {
    const auto from = [](std::string_view address, size_t bytes, const std::string& form = "bakery/contact") {
        return from_client(std::string(address), form_post({{"message", std::string(bytes, 'x')}}, form));
    };
    // Posts until the first refusal and tells how many got through. The running number makes a new
    // form name each time, such as contact0 and contact1, and the cap of 200 ends the loop if no
    // limit steps in.
    const auto sent_before_refusal = [&](std::string_view address, size_t bytes, std::string_view form) {
        size_t sent = 0;
        while (sent < 200 && server.send(from(address, bytes, fmt::format("{}{}", form, sent))).status == 200) ++sent;
        return sent;
    };
    // These 60 and the 40 that follow under other names make 100 short posts from one address.
    // From the second address 33 long ones pass, which fits the same 100 if each counts as three:
    // 33 * 3 = 99.
    for (int post = 0; post < 60; ++post) ASSERT_EQ(server.send(from("192.0.2.1", 300)).status, 200);
    EXPECT_EQ(sent_before_refusal("192.0.2.1", 300, "bakery/contact"), 40U) << "under new names";
    // A long post counts as several.
    EXPECT_EQ(sent_before_refusal("192.0.2.2", 40'000, "bakery/contact"), 33U);

    server.expect({
        {.name = "the burst",
         .request = from("192.0.2.1", 300),
         .status = 429,
         .contains = "Too many messages have come from here; please try again later."},
        {.name = "another form", .request = from("192.0.2.1", 300, "bakery/booking"), .status = 429},
        {.name = "another address", .request = from("192.0.2.3", 300)},
        {.name = "another site", .request = from("192.0.2.1", 300, "garage/contact")},
    });
    // The last 1 is the post from the third address. Refused posts aren't stored, and the one to
    // the garage isn't in this site's list.
    EXPECT_EQ(entries().size(), 60U + 40U + 33U + 1U);
}

TEST_F(Forms, ListsTheNewestTwoThousandAndSurvivesABrokenOne) {
    // Halving i gives neighbours the same time, so the id has to settle the order: 2000 and 2001
    // share time 1000, and 2001 comes first. Row 1 is alone at time 0 and is the one left out. The
    // fields are no JSON, which must cost an entry its fields but not the list.
    insert_rows(2001, "INSERT INTO entries(site, form, time, page, fields) SELECT 'bakery', 'f', i / 2, '', 'broken'");

    const auto listed = entries();
    ASSERT_EQ(listed.size(), 2000);
    EXPECT_EQ(listed.front()["id"], 2001);
    EXPECT_EQ(listed.back()["id"], 2);
    EXPECT_EQ(listed.front()["fields"], Array{});
}

TEST_F(Forms, ALongListIsSentFromAFileThatLeavesNothingBehind) {
    constexpr int count = 20;
    // The hex text of 500,000 zero bytes is a million characters, so the twenty entries come to
    // about 20 MB.
    insert_rows(count, R"(INSERT INTO entries(site, form, time, page, fields)
                          SELECT 'bakery', 'f', i, '', '[["a","' || hex(zeroblob(500000)) || '"]]')");

    const auto listed = entries();
    ASSERT_EQ(listed.size(), count);
    // Comparing inside EXPECT_TRUE keeps a million characters out of the message when it fails.
    for (const auto& entry : listed) EXPECT_TRUE(entry["fields"][0][1] == std::string(1'000'000, '0'));
    // The folder has to exist, or finding no files in it would prove nothing.
    EXPECT_TRUE(is_folder(server.data_dir() / "tmp"));
    EXPECT_THAT(list_folder(server.data_dir() / "tmp"), testing::IsEmpty());
}

TEST_F(Forms, TheInboxCountsWhatIsUnseenAndOnlyTheOwnerChangesIt) {
    save_site(server, anna, "other");
    // The three bakery entries get the ids 1 to 3, which the deletions below rely on. The one for
    // the garage mustn't show in Anna's inbox.
    for (const auto* form : {"bakery/a", "bakery/b", "bakery/c", "garage/a"}) server.call(form_post(hello, form));
    insert_rows(1,
                "INSERT INTO orders(site, time, customer, lines, cents, currency, status) SELECT 'bakery', 1, '', '', "
                "1, 'EUR', 'new'");
    const auto inbox = [](int entries, int orders) {
        return Object{
            {"projects", Array{Object{{"id", "bakery"}, {"name", "Bakery"}, {"entries", entries}, {"orders", orders}},
                               Object{{"id", "other"}, {"name", "Menu"}, {"entries", 0}, {"orders", 0}}}}};
    };
    const auto mark = [](std::string_view what) { return post("/api/inbox/bakery/seen", Object{{"what", what}}); };

    // The steps build on one another. Deleting entry 2 through the site "other" reports no error
    // but removes nothing, so after entry 1 is gone 3 - 1 = 2 are unseen. Marking entries leaves
    // the order unseen until "orders" is marked by exactly that word.
    server.expect({
        {.name = "signed out", .request = get("/api/inbox"), .status = 401},
        {.name = "another reads", .as = ben, .request = get("/api/forms/bakery"), .status = 403},
        {.name = "another deletes", .as = ben, .request = del("/api/forms/bakery/1"), .status = 403},
        {.name = "another marks", .as = ben, .request = mark(""), .status = 403},
        {.name = "delete through another site", .as = anna, .request = del("/api/forms/other/2")},
        {.name = "delete", .as = anna, .request = del("/api/forms/bakery/1")},
        {.name = "unseen", .as = anna, .request = get("/api/inbox"), .has = inbox(2, 1)},
        {.name = "any other word means entries", .as = anna, .request = mark("Orders")},
        {.name = "entries seen", .as = anna, .request = get("/api/inbox"), .has = inbox(0, 1)},
        {.name = "mark orders", .as = anna, .request = mark("orders")},
        {.name = "all seen", .as = anna, .request = get("/api/inbox"), .has = inbox(0, 0)},
    });
}

TEST_F(Forms, FailedWritesAreReported) {
    // One entry must be stored before the writes break, so that the deletion and the mark have a
    // row to fail on.
    server.call(form_post(hello));
    for (const auto* kind : {"INSERT", "UPDATE", "DELETE"}) break_writes(*db, kind, "entries");

    const auto lost = server.send(form_post(hello));
    EXPECT_EQ(lost.status, 500);
    EXPECT_EQ(lost.body, "couldn't save: broken");
    server.expect({
        {.name = "delete", .as = anna, .request = del("/api/forms/bakery/1"), .status = 500},
        {.name = "mark", .as = anna, .request = post("/api/inbox/bakery/seen"), .status = 500},
    });
}

TEST(FormMail, ReachesTheOwnerWhoCanReplyToTheSender) {
    // Declared before the server, so that it is still there while the server shuts down.
    TestMailServer mail;
    TestServer server({.environment = mail.environment()});
    save_site(server, server.account("anna"), "bakery", small_site("Bakery"));
    must(set_setting(*server.designer_db("anna"), "notify", "anna@example.com"));

    // Three field names contain "email". "none" is no address, and of the two that are, the later
    // one becomes the reply address, without its leading space. The body keeps that space.
    server.call(form_post({{"Email", "a@example.com"}, {"email", "none"}, {"work-email", " b@example.com"}}));

    const auto received = mail.next();
    EXPECT_EQ(received.subject, "New contact message - Bakery");
    EXPECT_EQ(received.reply_to, "b@example.com");
    EXPECT_EQ(received.body,
              "Email: a@example.com\nemail: none\nwork-email:  b@example.com\n\n(Kept in Manage → Forms.)\n");
}

}  // namespace
}  // namespace quenro
