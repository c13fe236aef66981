/*
 * Restarts a server under a public address that it didn't have when its sites were published, and
 * checks that the pages, the robots file and the stored forms address all move to it. The tests
 * publish through the fixture, set the address in the server's environment, restart, and then
 * compare what is served and stored. They also check what the restart must leave alone: sites off
 * line, sites that name the address already, and a publish made while the pages are still being
 * rewritten.
 */
#include <gmock/gmock.h>

#include "publishing_fixture.h"

namespace quenro {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string public_url = "https://sites.example.com";

class PublicAddress : public PublishingFixture {
protected:
    void restart_at_public_url() {
        server.setup.environment["QUENRO_PUBLIC_URL"] = public_url + "/";
        server.restart();
    }

    std::string stored_forms_url(std::string_view id) const {
        return server.call(anna, get(fmt::format("/api/projects/{}", id)))["forms_url"].string_or();
    }
};

TEST_F(PublicAddress, SetLaterItReachesTheSitesPublishedBefore) {
    const auto address = publish_site(server, anna, "p");
    // Published and then taken off line, so that the list of names further down shows whether the
    // restart brings it back.
    publish_site(server, anna, "q", small_site("Kept off line"));
    server.call(anna, del("/api/projects/q/publish"));
    ASSERT_THAT(fetch(address + "/").body, HasSubstr(server.url() + "/api/hit/p"));

    restart_at_public_url();
    const auto page = fetch(address + "/").body;
    EXPECT_THAT(page, HasSubstr(fmt::format(R"(content="{}/api/hit/p")", public_url)));
    EXPECT_THAT(page, Not(HasSubstr(server.url())));
    EXPECT_THAT(fetch(address + "/robots.txt").body, HasSubstr(public_url + "/sites/" + address + "/sitemap.xml"));
    EXPECT_EQ(stored_forms_url("p"), public_url + "/api/form/p") << "for the shop, its mails and exports";
    EXPECT_THAT(names_in_annas_sites(), testing::ElementsAre("index.html", "menu")) << "nothing else put on line";

    // Sites that call it already are left as they are.
    must(write_file(annas_sites() / "menu" / "left alone", ""));
    // A second start with the same address. Writing the site again would replace its folder and
    // lose the extra file, so the file's survival shows that the site was skipped.
    server.restart();
    EXPECT_TRUE(is_file(annas_sites() / "menu" / "left alone"));
}

TEST_F(PublicAddress, PagesFollowWhileTheServerServesAndADesignersPublishWins) {
    std::vector<std::string> addresses;
    for (int index = 0; index < 5; ++index) {
        const auto id = fmt::format("p{}", index);
        addresses.push_back(publish_site(server, anna, id, small_site(id)));
    }
    // Lets the restart return while the pages are still being rewritten, which is the time this
    // test is about.
    server.setup.waits_for_start_checks = false;
    // The log goes on across restarts; searching from here keeps the first start's message from
    // counting as this one's.
    const auto logged_before = server.log().size();
    restart_at_public_url();
    const auto are_checks_done = [&] {
        return server.log().find("the checks after the start are done", logged_before) != std::string::npos;
    };

    const auto calls = [&](const TestResponse& page, const std::string& url) {
        return page.body.contains(url + "/api/hit/");
    };
    // Served as it was or as it is now, never half of each.
    const auto is_whole = [&](const TestResponse& page) {
        // The two calls must differ, so a page naming both addresses, or neither, fails. The
        // closing tag shows that the page wasn't cut short.
        return page.status == 200 && page.body.ends_with("</html>\n") &&
               calls(page, public_url) != calls(page, server.url());
    };
    // p4 is the last address in the list. Its new text must still be there at the end, not
    // overwritten by a rewrite of the older document.
    publish_site(server, anna, "p4", small_site("p4", "Changed meanwhile"));
    while (!are_checks_done()) {
        for (const auto& address : addresses) EXPECT_TRUE(is_whole(fetch(address + "/"))) << address;
    }
    for (const auto& address : addresses) {
        const auto page = fetch(address + "/");
        EXPECT_TRUE(is_whole(page) && calls(page, public_url)) << address;
    }
    EXPECT_TRUE(fetch(addresses.back() + "/").body.contains("Changed meanwhile"));
}

// Earlier versions published a copy of another project's document with that project's address.
TEST_F(PublicAddress, ACopyPublishedBeforeCallsItsOwnProjectOnceItIsSet) {
    const auto address = publish_site(server, anna, "copy");
    const auto other = fmt::format("{}/api/form/original", server.url());
    // There is no WHERE because "copy" is the only project here. The address is changed both in
    // its own column and inside the document.
    must(server.designer_db("anna")->execute(
        "UPDATE projects SET forms_url = ?1, body = replace(body, '/api/form/copy', '/api/form/original')", {other}));

    restart_at_public_url();
    EXPECT_THAT(fetch(address + "/").body, HasSubstr(fmt::format(R"(content="{}/api/hit/copy")", public_url)));
    EXPECT_EQ(stored_forms_url("copy"), public_url + "/api/form/copy");
}

}  // namespace
}  // namespace quenro
