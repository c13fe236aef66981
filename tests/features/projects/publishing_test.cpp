/*
 * Publishes sites through the server's requests and checks the result where it shows: the served
 * pages, the designer's folder, her index page and the stored project. The tests cover who may
 * publish, how an address is chosen and kept, which server address the pages name, and what
 * remains when a publish is refused or fails part way. The last one publishes while several
 * threads read, to show that visitors get one whole edition or the other.
 */
#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "db/settings.h"
#include "publishing_fixture.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The picture's name becomes its file name below images/, and the text after the comma in the data
// address becomes the file's content, "a picture".
json::Value site_with_picture(std::string_view text, const std::string& name) {
    return small_site("Menu", text,
                      {{"share", "asset:" + name}, {"assets", Object{{name, "data:image/png,a picture"}}}});
}

class Publishing : public PublishingFixture {};

TEST_F(Publishing, TakesASavedProjectOfTheCallersOwn) {
    save_site(server, anna, "p");
    add_domain("menu.example", "anna/menu");
    const auto document = server.call(anna, get("/api/projects/p"));
    // The same answer for another designer's project and for an id that nobody has, even one
    // shaped like a path.
    const std::string unsaved = "Save the project first (it publishes under its own name).";

    server.expect({
        {.name = "signed out", .request = publish("p"), .status = 401, .error = "Sign in to publish."},
        {.name = "another's", .as = server.admin(), .request = publish("p"), .status = 403, .error = unsaved},
        {.name = "unknown", .as = anna, .request = publish("../p"), .status = 403, .error = unsaved},
        {.name = "no document",
         .as = anna,
         .request = post("/api/publish", 5),
         .status = 400,
         .contains = "not an Quenro project: "},
        {.name = "by its document",
         .as = anna,
         .request = post("/api/publish", document),
         .has = Object{{"name", "anna/menu"}, {"url", "sites/anna/menu/"}, {"domains", Array{"menu.example"}}}},
        {.name = "again", .as = anna, .request = publish("p"), .has = Object{{"name", "anna/menu"}}},
    });
    // One save and two successful publishes leave two versions, so not every one of these steps
    // adds its own.
    EXPECT_EQ(server.call(anna, get("/api/projects/p/versions"))["versions"].items().size(), 2);

    // The project still exists and is hers, but its document can't be read any more, hence 404
    // where a project that isn't hers gets 403.
    must(server.designer_db("anna")->execute("UPDATE projects SET body = 'lost'"));
    server.expect({{.name = "unreadable",
                    .as = anna,
                    .request = publish("p"),
                    .status = 404,
                    .error = "Save the project first."}});
}

TEST_F(Publishing, ChoosesAnAddressAndKeepsIt) {
    // The ten cases below are all kept at the same time, so the limit on projects is raised past
    // that.
    must(set_setting(*server.core_db(), fmt::format("max_projects:{}", anna.id), "20"));
    // A folder without an .owner file belongs to no project, so the title "Leftover" gets this
    // very name and not "leftover-2".
    must(write_file(annas_sites() / "leftover" / "index.html", "without a marker"));
    const std::string forty(40, 'a');
    // The order counts, since each case sees the names taken before it. A title with no usable
    // letters falls back on "site-" and the first six characters of the id: "project-3" gives
    // "site-projec". Names are cut to 40 characters before a number is added, so the third long
    // one has 42. A stored address under another designer keeps just its name, in small letters,
    // and ".." is dropped in favour of the title.
    const struct {
        std::string title;
        std::string kept_address{};
        std::string name;
    } cases[] = {
        {.title = "Anna’s Bakery", .name = "annas-bakery"},
        {.title = "Anna Bakery", .name = "bakery"},
        {.title = "面包店", .name = "site-projec"},
        {.title = "Images", .name = "images-2"},
        {.title = "Leftover", .name = "leftover"},
        {.title = forty + "bcd", .name = forty},
        {.title = forty, .name = forty + "-2"},
        {.title = forty, .name = forty + "-3"},
        {.title = "Menu", .kept_address = "bob/Lunch", .name = "lunch"},
        {.title = "Menu", .kept_address = "anna/..", .name = "menu"},
    };

    int number = 0;
    for (const auto& [title, kept_address, name] : cases) {
        // The numbers tie the ids to the rows: project-6 is the first of the long names and
        // project-8 the third.
        const auto id = fmt::format("project-{}", ++number);
        EXPECT_EQ(publish_site(server, anna, id, small_site(title, "Hello", {{"publish", kept_address}})),
                  "anna/" + name);
    }

    // With the first of the long names free again, the third would be cut back to it.
    server.call(anna, del("/api/projects/project-6"));
    // A new title doesn't move a site that has an address, and neither does the shorter name that
    // has just come free.
    EXPECT_EQ(publish_site(server, anna, "project-8", small_site("Renamed")), "anna/" + forty + "-3");
}

// Addresses chosen by earlier versions could hold capitals or be longer. Their sites, and links to them, stay.
TEST_F(Publishing, AnAddressOfAnEarlierKindIsKept) {
    for (const auto& name : {std::string("Old-Menu"), std::string(50, 'a')}) {
        const auto address = "anna/" + name;
        save_site(server, anna, "p", small_site("Menu", "Hello", {{"publish", address}}));
        // The .owner file names the project that a folder belongs to. With it the publish finds
        // the folder to be its own and takes it over.
        must(write_file(annas_sites() / name / ".owner", "p"));

        // Neither the capitals of "Old-Menu" nor the fifty letters are changed, although a newly
        // chosen name would be cut to forty.
        EXPECT_EQ(publish_site(server, anna, "p"), address);
        EXPECT_THAT(fetch(address + "/").body, HasSubstr("Hello"));
        server.call(anna, del("/api/projects/p"));
    }
}

TEST_F(Publishing, TheFolderHoldsTheSiteAsItIsNow) {
    // The viewer has to be in the server's web folder first, as the publish copies it from there
    // into a site that has a scene, like node s2 below.
    must(write_file(server.web_dir() / "qel3d" / "qel3d-classic.js", "the viewer"));
    // A picture named like a page, to show that it stays below images/ and is served with its own
    // content.
    auto site = site_with_picture("Hello", "a.html");
    site.set("langs", Array{"zh"});
    site.set("layout", Object{{"root", "s1"},
                              {"nodes", Object{{"s1", Object{{"id", "s1"}, {"children", Array{"s2"}}}},
                                               {"s2", Object{{"id", "s2"}, {"kind", "scene"}}}}}});
    publish_site(server, anna, "p", site);

    const auto url = server.url() + "/sites/anna/menu/";
    EXPECT_THAT(fetch("anna/menu/zh/").body, HasSubstr("Hello"));
    EXPECT_EQ(fetch("anna/menu/images/a.html").body, "a picture");
    EXPECT_EQ(fetch("anna/menu/qel3d/qel3d-classic.js").body, "the viewer");
    EXPECT_EQ(fetch("anna/menu/robots.txt").body, "User-agent: *\nAllow: /\nSitemap: " + url + "sitemap.xml\n");
    EXPECT_THAT(
        fetch("anna/menu/sitemap.xml").body,
        HasSubstr(fmt::format("0.9\">\n<url><loc>{0}</loc></url>\n<url><loc>{0}zh/</loc></url>\n</urlset>", url)));

    // Publishes the plain site over the first one. Its picture, its zh pages and the viewer must
    // be gone, and anything left of them would raise the count of four files.
    publish_site(server, anna, "p");
    EXPECT_EQ(list_files_below(annas_sites() / "menu").size(), 4);
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "menu"));
}

TEST_F(Publishing, TheFrontPageNamesTheServersRoot) {
    // Set before the publish, since the address that a page names is written into it at that
    // moment.
    must(set_setting(*server.core_db(), "home", "anna/menu"));
    publish_site(server, anna, "p");
    EXPECT_THAT(fetch("anna/menu/").body, HasSubstr(fmt::format(R"(rel="canonical" href="{}/")", server.url())));
}

// Where the published pages send their visitors' forms, orders, chat and hits, and what they name as their address.
TEST(PublishedAddress, IsThePublicOneElseTheDocumentsElseThePublishingRequests) {
    const std::string editor = "http://127.0.0.1:8793";
    const struct {
        std::string name;
        std::string public_url{};
        std::string forms_url{};
        std::string host;
        std::string proto{};
        std::string server;  // as the pages name it; "own" for the test server's address
    } cases[] = {
        {.name = "public, editor at loopback",
         .public_url = "https://sites.example.com/",
         .forms_url = editor + "/api/form/p",
         .host = "127.0.0.1:8793",
         .server = "https://sites.example.com"},
        {.name = "public, no forms address",
         .public_url = "https://sites.example.com",
         .host = "127.0.0.1:8793",
         .server = "https://sites.example.com"},
        {.name = "the document's own", .forms_url = editor + "/api/form/p", .host = "x.example", .server = editor},
        {.name = "the request's", .host = "Shop.Example:8443", .proto = "https", .server = "https://shop.example:8443"},
        {.name = "no host", .host = "", .server = "own"},
        {.name = "a host with a path", .host = "shop.example/x?", .server = "own"},
    };

    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The public address is read from the environment, so each row needs a server of its own.
        TestServer server({.environment = {{"QUENRO_PUBLIC_URL", row.public_url}}});
        const auto anna = server.account("anna");
        server.call(anna, put("/api/projects/p", small_site("Menu", "Hello", {{"forms_url", row.forms_url}})));

        auto publish = post("/api/publish", json::Object{{"project", "p"}});
        // Replaces the host that the test really connects to, as if the designer had opened the
        // editor under that name.
        publish.headers.set("host", row.host);
        if (!row.proto.empty()) publish.headers.set("x-forwarded-proto", row.proto);
        server.call(anna, publish);

        const auto server_address = row.server == "own" ? server.url() : row.server;
        const auto page = server.send(get("/sites/anna/menu/")).body;
        EXPECT_THAT(page, HasSubstr(fmt::format(R"(content="{}/api/hit/p")", server_address)));
        EXPECT_THAT(page, HasSubstr(fmt::format(R"(rel="canonical" href="{}/sites/anna/menu/")", server_address)));
        EXPECT_THAT(server.send(get("/sites/anna/menu/sitemap.xml")).body,
                    HasSubstr(fmt::format("<loc>{}/sites/anna/menu/</loc>", server_address)));
        // So that the shop's payments and mails, and an export of the project, agree with the pages.
        EXPECT_EQ(server.call(anna, get("/api/projects/p"))["forms_url"], server_address + "/api/form/p");
    }
}

TEST_F(Publishing, TheDesignersIndexListsHerSites) {
    publish_site(server, anna, "p", small_site("Tea <&> Cake"));
    EXPECT_THAT(
        fetch("anna/").body,
        testing::ContainsRegex(R"(<h1>anna</h1><p>1 site</p><a href="tea-cake/"><b>[^<]*Tea &lt;&amp;&gt; Cake)"));

    // Three folders that no publish made. "bare" has an owner but no page to take a title from, so
    // it is listed by its folder's name. "unmarked" has a page but no owner, and ".tmp-1" an owner
    // but a name with a leading dot; neither is listed. Taking p off line then writes the index
    // anew, which leaves one site.
    must(write_file(annas_sites() / "bare" / ".owner", "q"));
    must(write_file(annas_sites() / "unmarked" / "index.html", ""));
    must(write_file(annas_sites() / ".tmp-1" / ".owner", "p"));
    server.call(anna, del("/api/projects/p/publish"));
    EXPECT_THAT(fetch("anna/").body,
                testing::EndsWith(
                    "<p>1 site</p><a href=\"bare/\"><b>bare</b><span>/anna/bare/</span></a></main></body></html>\n"));
}

TEST_F(Publishing, AFileThatCannotBeWrittenLeavesTheOldSite) {
    publish_site(server, anna, "p");
    const auto before = fetch("anna/menu/").body;
    // Common file systems allow 255 bytes in a file name, so a picture named with 300 letters
    // makes the writing fail part way.
    save_site(server, anna, "p", site_with_picture("Newer", std::string(300, 'n')));

    server.expect({{.name = "too long a name",
                    .as = anna,
                    .request = publish("p"),
                    .status = 500,
                    .error = "couldn't write the site"}});
    EXPECT_EQ(fetch("anna/menu/").body, before);
    // Nothing half written may stay beside the old site, so a temporary folder would show up here.
    EXPECT_THAT(names_in_annas_sites(), ElementsAre("index.html", "menu"));
}

TEST_F(Publishing, ASiteWhoseCardsWouldGrowPastAPagesRoomIsNotWritten) {
    // Every copy of the card carries its long hover colour along: three thousand items make 300 MB of text.
    const Object card{{"repeat", "menu"}, {"hover", Object{{"bg", std::string(100'000, 'x')}}}};
    // The root r has the card as its one child, and the card repeats for each item of the menu
    // table.
    const Object page{{"root", "r"}, {"nodes", Object{{"r", Object{{"children", Array{"card"}}}}, {"card", card}}}};
    const Object menu{{"id", "menu"}, {"items", Array(3000, Object{})}};
    save_site(server, anna, "p",
              small_site("Menu", "",
                         {{"pages", Array{Object{{"path", "/"}, {"page", page}}}}, {"collections", Array{menu}}}));

    server.expect({{.name = "publish",
                    .as = anna,
                    .request = publish("p"),
                    .status = 413,
                    .error = "Not published: a page's repeated items make too much text."}});
    EXPECT_EQ(fetch("anna/menu/").status, 404);
}

TEST_F(Publishing, ASiteWhosePagesMustPassTheCapIsRefusedBeforeItIsWritten) {
    // Twenty thousand pages in their own language, fa and zh make 60,000 files, so the cap of 2 GB
    // is passed at an average of some 35 KB each.
    Array pages;
    for (int number = 0; number < 20'000; ++number) {
        const auto text = fmt::format("Page {}", number);
        pages.emplace_back(small_site("", text)["pages"][0]);
        pages.back().set("path", fmt::format("/p{}", number));
    }
    save_site(server, anna, "p", small_site("Menu", "", {{"pages", pages}, {"langs", Array{"fa", "zh"}}}));

    server.expect({{.name = "publish",
                    .as = anna,
                    .request = publish("p"),
                    .status = 413,
                    .error = "Not published: the pages would take more than 2 GB together; make fewer pages or "
                             "languages, or a smaller layout."}});
    // Not even the designer's index is there, so the refusal came before anything was put in her
    // folder.
    EXPECT_THAT(names_in_annas_sites(), testing::IsEmpty());
}

TEST_F(Publishing, ASiteWhoseAddressCannotBeStoredStaysOffLine) {
    save_site(server, anna, "p");
    // Comes after the save, which needs the same table. From here on the site itself can be
    // written, but its address can't be stored in the project.
    break_writes(*server.designer_db("anna"), "UPDATE", "projects");

    server.expect(
        {{.name = "publish", .as = anna, .request = publish("p"), .status = 500, .error = "couldn't save: broken"}});
    // The failure has to undo what visitors could see as well: no page at the address, and no link
    // to it from her index.
    EXPECT_EQ(fetch("anna/menu/").status, 404);
    EXPECT_THAT(fetch("anna/").body, Not(HasSubstr("menu")));
}

TEST_F(Publishing, VisitorsSeeWholePagesWhileASiteIsPublishedOverAndOver) {
    // The editions differ in length and in their letter, so a page cut short or mixed from both
    // equals neither of the two bodies kept below.
    const json::Value editions[] = {site_with_picture(std::string(100'000, 'a'), "a.png"),
                                    site_with_picture(std::string(300'000, 'b'), "a.png")};
    std::vector<std::string> pages;
    for (const auto& edition : editions) {
        publish_site(server, anna, "p", edition);
        pages.push_back(fetch("anna/menu/").body);
    }

    // Raised by the three visitor threads and read by the publishing loop, hence atomic.
    std::atomic<int> visits = 0;
    const auto visit = [&](const std::stop_token& stop) {
        TestClient browser(server.port());
        for (; !stop.stop_requested(); ++visits) {
            const auto page = browser.send(get("/sites/anna/menu/"));
            // A failed ASSERT only returns from this function, which ends one visitor; the loop
            // below learns of it through HasFailure.
            ASSERT_TRUE(page.body == pages[0] || page.body == pages[1])
                << page.status << ", " << page.body.size() << " bytes";
            ASSERT_EQ(browser.send(get("/sites/anna/menu/images/a.png")).body, "a picture");
            ASSERT_THAT(browser.send(get("/sites/anna/")).body, HasSubstr("<p>1 site</p>"));
        }
    };
    // Each jthread passes its stop token to `visit`, and its destructor asks for the stop and
    // waits. Declared after the pages and the counter, the threads end before what they use is
    // destroyed.
    const std::jthread visitors[] = {std::jthread(visit), std::jthread(visit), std::jthread(visit)};

    // Goes on until there have been both 30 rounds and 300 visits, so a slow machine still gets
    // enough overlap. Without the check for a failure it could run forever, as visitors that have
    // stopped no longer raise the count.
    for (int round = 0; (round < 30 || visits < 300) && !HasFailure(); ++round)
        publish_site(server, anna, "p", editions[round % 2]);
}

}  // namespace
}  // namespace quenro
