/*
 * Asks a running server for pages by many spellings of their paths and checks which file, status
 * and headers come back. The fixture writes sites straight into the data folder, and the server
 * finds them without a restart. The last test has a server of its own and is about memory: the
 * same bad request gets another answer once large replies wait to be read.
 */
#include <gmock/gmock.h>

#include "support/results.h"
#include "support/test_server.h"

namespace quenro {
namespace {

struct FrontDoor : testing::Test {
    FrontDoor() {
        // Each file holds its own path as its content, so a reply tells which file it came from.
        // Anna's files lie below designers, while old lies in the sites folder, which has no
        // owner.
        for (const auto* file : {"designers/anna/sites/index.html", "designers/anna/sites/menu/index.html",
                                 "designers/anna/sites/menu/.owner", "designers/anna/sites/menu/images/logo.svg",
                                 "designers/anna/sites/images/index.html", "designers/anna/sites/.tmp-1/index.html",
                                 "sites/old/index.html", "sites/old/images/page.html"}) {
            must(write_file(server.data_dir() / file, file));
        }
    }

    TestServer server;
};

TEST_F(FrontDoor, ServesTheEditorAndPublishedSites) {
    server.expect({
        {.name = "front end", .request = get("/"), .contains = "the front end's index"},
        {.name = "editor", .request = get("/app"), .contains = "the editor"},
        {.name = "editor below a designer", .request = get("/sites/anna/admin.html"), .contains = "the editor"},
        {.name = "a designer's index", .request = get("/sites/anna/"), .contains = "anna/sites/index.html"},
        {.name = "a site", .request = get("/sites/anna/menu/"), .contains = "menu/index.html"},
        {.name = "a site without owner", .request = get("/sites/old/"), .contains = "sites/old/index.html"},
        {.name = "no such site", .request = get("/sites/anna/other/"), .status = 404},
        {.name = "no such route", .request = get("/api/nothing"), .status = 404},
        {.name = "wrong method", .request = del("/api/status"), .status = 405},
    });

    // Without the final slash a browser would resolve images/logo.svg on /sites/anna/menu to
    // /sites/anna/images/logo.svg, outside the site, so the server redirects.
    for (const std::string folder : {"/sites/anna", "/sites/anna/menu", "/sites/old"}) {
        EXPECT_EQ(server.send(get(folder)).header("location"), folder + "/");
    }
}

TEST_F(FrontDoor, NoSpellingOfAPathLeavesTheFolderOrShowsAHiddenFile) {
    // %2e is a dot, %2f a slash, %5c a backslash, and %252e gives %2e when decoded once. The
    // .owner and .tmp-1 files do exist, so their 404 is a refusal. %00 would end a C string right
    // after index.html, a file that is there.
    for (const auto* target : {
             "/sites/admin/../data.db",
             "/sites/admin/%2e%2e/data.db",
             "/sites/admin/..%2fdata.db",
             "/sites/admin/%252e%252e/data.db",
             "/sites/admin/..%5cdata.db",
             "/sites/admin/..\\data.db",
             "/sites/../quenro.db",
             "/sites/%2e%2e/quenro.db",
             "/sites/anna/menu/../../../../quenro.db",
             "/../data/quenro.db",
             "/%2e%2e%2fdata/quenro.db",
             "//etc/passwd",
             "/%2fetc/passwd",
             "/sites/anna/menu/.owner",
             "/sites/anna/menu/%2eowner",
             "/sites/anna/.tmp-1/index.html",
             "/sites/anna/menu/index.html%00",
         }) {
        EXPECT_EQ(server.send(get(target)).status, 404) << target;
    }
}

TEST_F(FrontDoor, UploadsAreSandboxedAndPagesAreNot) {
    // Most of these are spellings of one picture: %69 is the letter i, and doubled slashes or ./
    // change nothing. An SVG or HTML file can carry scripts, and the sandbox header keeps a
    // browser from running them.
    for (const auto* target :
         {"/sites/anna/menu/images/logo.svg", "/sites/anna/menu//%69mages/logo.svg",
          "/sites/anna//menu/images/logo.svg", "/sites/anna/menu/./images/logo.svg", "/sites/old/images/page.html"}) {
        const auto response = server.send(get(target));
        // A spelling may be refused or served, but if it is served the headers must be there.
        if (response.status == 404) continue;
        EXPECT_EQ(response.header("content-security-policy"), "sandbox") << target;
        EXPECT_EQ(response.header("x-content-type-options"), "nosniff") << target;
    }
    // The loop would pass if the picture were not found at all, so the plain path has to work.
    EXPECT_EQ(server.send(get("/sites/anna/menu/images/logo.svg")).status, 200);
    // Here images is the site's own name and not a folder within a site, so its page must come
    // without the sandbox.
    EXPECT_EQ(server.send(get("/sites/anna/images/")).header("content-security-policy"), "") << "a site called images";
}

TEST(RequestBody, OneThatWouldGrowManyTimesOverIsRefusedUnreadWhileOthersHoldTheMemory) {
    TestServer server;
    const auto anna = server.account("anna");
    auto request = put("/api/projects/a", nullptr);
    // 9 MiB of commas is not JSON. While memory is free the server reads it and answers 400.
    request.body = std::string(size_t{9} << 20U, ',');
    EXPECT_EQ(server.send(anna, request).status, 400);

    // Bodies under way wait on disk; answers left unread hold memory.
    auto save = put("/api/projects/large", nullptr);
    // A valid project of 20 MiB, which makes each reply that returns it just as large.
    save.body = R"({"name":"large","pages":[{"title":"Home","path":"/","description":")" +
                std::string(size_t{20} << 20U, 'x') + R"("}]})";
    ASSERT_EQ(server.send(anna, save).status, 200);
    // The clients stay in the vector and do not read, so up to eight replies, some 160 MiB, remain
    // under way until the test ends.
    std::vector<TestClient> unread;
    for (int count = 0; count < 8; ++count) {
        unread.emplace_back(server.port())
            .start(with_header(get("/api/projects/large"), "cookie", "quenro=" + anna.token));
    }
    // Now 503 has to come in place of 400, which shows that the body was turned away before it was
    // parsed. The replies take time to build up, hence the polling.
    EXPECT_TRUE(eventually([&] { return server.send(anna, request).status == 503; }));
}

}  // namespace
}  // namespace quenro
