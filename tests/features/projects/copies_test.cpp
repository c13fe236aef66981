/*
 * Copies a published project in several ways and checks that the copy's pages and its stored
 * forms_url name the copy's id, not the original's. The original is published first and its
 * document read back through the API; that document is then saved under another id, by the same
 * designer or another, or sent in a sync. The published HTML is searched for service addresses,
 * and the ids found there are compared as a set, so one leftover call to the original fails the
 * test.
 */
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "publishing_fixture.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

// A page that counts its views and has a contact form.
json::Value site_with_form() {
    const Object nodes{{"p1_1", Object{{"id", "p1_1"}, {"kind", "box"}, {"children", Array{"p1_2"}}}},
                       {"p1_2", Object{{"id", "p1_2"}, {"kind", "box"}, {"form", "contact"}, {"children", Array{}}}}};
    const Object page{{"root", "p1_1"}, {"nodes", nodes}, {"next", 3}, {"prefix", "p1_"}};
    return Object{{"name", "Ember"}, {"pages", Array{Object{{"title", "Home"}, {"path", "/"}, {"page", page}}}}};
}

// The projects whose visitor services a published page calls.
std::set<std::string> called_projects(const std::string& page) {
    // The group takes the whole id after the service's name: "/api/form/ember-copy" gives
    // "ember-copy", so a copy can't pass for "ember". Being static, the pattern is compiled once.
    static const std::regex service(R"(/api/(?:form|hit|order|shop|chat|social|search)/([A-Za-z0-9-]+))");
    std::set<std::string> ids;
    for (auto match = std::sregex_iterator(page.begin(), page.end(), service); match != std::sregex_iterator();
         ++match) {
        ids.insert((*match)[1]);
    }
    return ids;
}

class Copies : public PublishingFixture {
protected:
    std::string publish_as(const Account& owner, std::string_view id) const {
        return server.call(owner, publish(id))["name"].string_or();
    }

    std::string stored_forms_url(const Account& owner, std::string_view id) const {
        return server.call(owner, get(fmt::format("/api/projects/{}", id)))["forms_url"].string_or();
    }

    // The fixture's base is built first, so its server is already there when this account is made.
    const Account bob = server.account("bob");
};

TEST_F(Copies, APublishedCopyCallsItsOwnProject) {
    const auto original = publish_site(server, anna, "ember", site_with_form());
    // Read after the publish, so it carries the original's forms_url. That is the address a copy
    // must not keep.
    const auto document = server.call(anna, get("/api/projects/ember"));
    ASSERT_EQ(called_projects(fetch(original + "/").body), std::set<std::string>{"ember"});

    const struct {
        std::string name;
        const Account& owner;
        std::string id;
    } cases[] = {
        {.name = "a duplicate", .owner = anna, .id = "ember-copy"},
        {.name = "a file sent to a colleague", .owner = bob, .id = "bobs-ember"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.call(row.owner, put(fmt::format("/api/projects/{}", row.id), document));
        // The document came with an address for forms, but the copy has none of its own until it
        // is published, so the stored one must be empty.
        EXPECT_EQ(stored_forms_url(row.owner, row.id), "") << "before it is published";

        const auto address = publish_as(row.owner, row.id);
        EXPECT_EQ(called_projects(fetch(address + "/").body), std::set<std::string>{row.id});
        EXPECT_EQ(stored_forms_url(row.owner, row.id), fmt::format("{}/api/form/{}", server.url(), row.id));
    }

    // A copy saved over a project that is published keeps the project's own address.
    server.call(anna, put("/api/projects/ember-copy", server.call(bob, get("/api/projects/bobs-ember"))));
    // The document saved here came from bobs-ember and names that project's address; the one
    // stored for ember-copy must win.
    EXPECT_EQ(stored_forms_url(anna, "ember-copy"), server.url() + "/api/form/ember-copy");
    EXPECT_EQ(called_projects(fetch(original + "/").body), std::set<std::string>{"ember"});
}

TEST_F(Copies, ASyncedCopyCallsItsOwnProject) {
    publish_site(server, anna, "ember", site_with_form());
    const auto document = server.call(anna, get("/api/projects/ember"));
    // A synced project's body is its document written out as JSON text, not a nested object.
    const Object copy{{"id", "synced"}, {"name", "Ember"}, {"body", json::write(document)}};

    const auto synced = server.call(bob, post("/api/sync", Object{{"projects", Array{copy}}, {"settings", Object{}}}));
    // No publish request is made here: the sync itself publishes the copy and answers with its
    // address.
    ASSERT_EQ(synced["published"].items().size(), 1);
    const auto address = synced["published"].items()[0].string_or();
    EXPECT_EQ(called_projects(server.send(get("/" + address)).body), std::set<std::string>{"synced"});
    EXPECT_EQ(stored_forms_url(bob, "synced"), server.url() + "/api/form/synced");
}

}  // namespace
}  // namespace quenro
