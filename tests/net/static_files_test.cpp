/*
 * Requests files from a running server and checks types, folder indexes, hidden paths, conditions,
 * ranges and files that change while the server runs. Each test starts with `digits.txt`, ten
 * bytes whose values equal their offsets, so a range can be read off the body. Tests add files,
 * links or folders through the file system after the server has started, and the server must
 * notice them on the next request. Where several requests should share a connection, a
 * `TestClient` is used instead of `get`.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "server_fixture.h"
#include "support/results.h"
#include "support/test_client.h"

namespace quenro {
namespace {

class StaticFiles : public ServerTest {
protected:
    StaticFiles() {
        put_file("digits.txt", "0123456789");
        start();
    }

    TestResponse get(std::string target, Headers headers = {}) {
        return send_request(port(), {.target = std::move(target), .headers = std::move(headers)});
    }
};

TEST_F(StaticFiles, ServesFilesWithTheirTypes) {
    const auto large = patterned_bytes(large_size);
    // The name has a space, a letter outside ASCII and an extension in capitals. The target below
    // spells é as its two UTF-8 bytes, `%C3%A9`.
    put_file("images/café 1.JPG", large);
    put_file("empty", "");
    TestClient client(port());

    const auto picture = client.send({.target = "/images/caf%C3%A9%201.JPG"});
    EXPECT_EQ(picture.header("content-type"), "image/jpeg");
    EXPECT_TRUE(picture.body == large);
    EXPECT_EQ(client.send({.target = "/empty"}).header("content-type"), "application/octet-stream");
    EXPECT_EQ(client.send({.method = "HEAD", .target = "/digits.txt"}).header("content-length"), "10");
    EXPECT_EQ(client.send({.method = "POST", .target = "/digits.txt"}).status, 405);
    // A trailing slash asks for a folder, and this is a file.
    EXPECT_EQ(client.send({.target = "/digits.txt/"}).status, 404);
}

TEST_F(StaticFiles, AFolderLeadsToItsIndex) {
    put_file("index.html", "front");
    put_file("shop.example/index.html", "shop");
    put_file("images/a.png", "");

    EXPECT_EQ(get("/").body, "front");
    EXPECT_EQ(get("/shop.example/").body, "shop");
    // The slash is added so that relative links in the page resolve inside the folder, and the
    // query is kept.
    EXPECT_EQ(get("/shop.example?a=1").header("location"), "/shop.example/?a=1");
    // A location that began with two slashes would be read as the name of another host, so only
    // one may remain.
    EXPECT_EQ(get("//shop.example").header("location"), "/shop.example/");
    EXPECT_EQ(get("/images").status, 404);
    EXPECT_EQ(get("/images/").status, 404);
}

TEST_F(StaticFiles, NothingHiddenOrOutsideIsServed) {
    must(write_file(scratch.path() / "secret", "secret"));
    // The folder's name begins with that of the served one, so comparing paths as plain text,
    // "public" against "public-not", would take it for a part of it.
    must(write_file(scratch.path() / "public-not/secret", "secret"));
    put_file(".marker", "secret");
    put_file("shop/.git/config", "secret");
    // Link targets are relative to the folder that holds the link, so this one leads to the
    // `secret` beside `public`.
    std::filesystem::create_symlink("../secret", folder / "link");
    std::filesystem::create_symlink("../public-not", folder / "beside");
    ::mkfifo((folder / "pipe").c_str(), S_IRWXU);

    // These climb out with dots, slashes and backslashes, plain or encoded once or twice, or name
    // hidden files, links and a pipe. `%252e` decodes to the text `%2e` and must not be decoded
    // again. Opening a pipe to read can block until somebody writes to it, so it must be turned
    // down without waiting. The last name is longer than common file systems allow.
    const std::string targets[] = {
        "/../secret",
        "/shop/../../secret",
        "/%2e%2e/secret",
        "/%2E%2E%2Fsecret",
        "/shop%2f..%2f..%2fsecret",
        "/%252e%252e/secret",
        "/%252e%252e%252fsecret",
        "/..\\secret",
        "/shop\\..\\..\\secret",
        "/shop%5c..%5c..%5csecret",
        "/%c0%ae%c0%ae/secret",
        "/" + (scratch.path() / "secret").string(),
        "/digits.txt%00.png",
        "/.marker",
        "/%2emarker",
        "/shop%2F.git/config",
        "/link",
        "/beside/secret",
        "/pipe",
        "/" + std::string(5000, 'a'),
    };
    for (const auto& target : targets) EXPECT_EQ(get(target).status, 404) << target;
}

TEST_F(StaticFiles, TheFolderItselfMayBeALink) {
    // The server is already running, so the path of the folder must lead through the link from now
    // on. Links inside the folder that lead out of it are still refused.
    std::filesystem::rename(folder, scratch.path() / "real");
    std::filesystem::create_symlink("real", folder);
    EXPECT_EQ(get("/digits.txt").body, "0123456789");
}

TEST_F(StaticFiles, ConditionsAndRanges) {
    const auto whole = get("/digits.txt");
    const auto tag = whole.header("etag");
    const auto modified = whole.header("last-modified");
    const std::string long_ago = "Sat, 09 Mar 2024 14:05:00 GMT";

    // Omitted fields expect an empty body and no `content-range`. An end past the file is cut to
    // the last byte, 9, and a suffix of 99 bytes gives all ten. A start at 10 has nothing to send
    // and is a 416, while a backward range or a list of two is ignored and the whole file sent. So
    // is a range whose `if-range` tag no longer fits.
    const struct {
        Headers headers;
        int status;
        std::string body{};
        std::string range{};
    } cases[] = {
        {{{"if-none-match", tag}}, 304},
        {{{"if-none-match", "\"a\", W/" + tag}}, 304},
        {{{"if-modified-since", modified}}, 304},
        {{{"if-modified-since", long_ago}}, 200, whole.body},
        {{{"if-modified-since", "yesterday"}}, 200, whole.body},
        {{{"if-match", "\"a\""}}, 412},
        {{{"if-unmodified-since", long_ago}}, 412},
        {{{"range", "bytes=2-4"}}, 206, "234", "bytes 2-4/10"},
        {{{"range", "bytes=7-"}}, 206, "789", "bytes 7-9/10"},
        {{{"range", "bytes=-2"}}, 206, "89", "bytes 8-9/10"},
        {{{"range", "bytes=-99"}}, 206, whole.body, "bytes 0-9/10"},
        {{{"range", "bytes=9-18446744073709551615"}}, 206, "9", "bytes 9-9/10"},
        {{{"range", "bytes=10-"}}, 416, "", "bytes */10"},
        {{{"range", "bytes=-0"}}, 416, "", "bytes */10"},
        {{{"range", "bytes=4-2"}}, 200, whole.body},
        {{{"range", "bytes=0-1,4-5"}}, 200, whole.body},
        {{{"range", "bytes=0-0"}, {"if-range", tag}}, 206, "0", "bytes 0-0/10"},
        {{{"range", "bytes=0-0"}, {"if-range", "\"a\""}}, 200, whole.body},
    };
    TestClient client(port());
    for (const auto& expected : cases) {
        SCOPED_TRACE(fmt::format("{}: {}", expected.headers.begin()->name, expected.headers.begin()->value));
        const auto response = client.send({.target = "/digits.txt", .headers = expected.headers});
        EXPECT_EQ(response.status, expected.status);
        EXPECT_EQ(response.body, expected.body);
        EXPECT_EQ(response.header("content-range"), expected.range);
    }
}

TEST_F(StaticFiles, AFileReplacedWithinTheSecondIsNew) {
    const auto old = get("/digits.txt");
    // Taken before the file is replaced and put back afterwards. Old and new file then agree in
    // length and time, so the tag must depend on something else.
    const auto written_at = std::filesystem::last_write_time(folder / "digits.txt");
    put_file("digits.txt", "9876543210");
    std::filesystem::last_write_time(folder / "digits.txt", written_at);

    // The date alone would still say "not modified", so the body comes only if the tag differs and
    // takes precedence.
    const Headers conditions{{"if-none-match", old.header("etag")}, {"if-modified-since", old.header("last-modified")}};
    EXPECT_EQ(get("/digits.txt", conditions).body, "9876543210");
}

TEST_F(StaticFiles, AFileKeptOpenIsServedOnlyWhileItsPathLeadsToIt) {
    put_file("shop/digits.txt", "01234");
    must(write_file(scratch.path() / "elsewhere/digits.txt", "secret"));
    // One connection, so that one thread serves each request, and finds the file that it has kept open.
    TestClient client(port());
    const auto fetch = [&](std::string target) { return client.send({.target = std::move(target)}); };
    // These two requests make the server open both files, which the changes below then pull from
    // under it.
    EXPECT_EQ(fetch("/digits.txt").body, "0123456789");
    EXPECT_EQ(fetch("/shop/digits.txt").body, "01234");

    // The path now leads to another file, so one still held open under that name would give the
    // old digits.
    put_file("digits.txt", "replaced");
    EXPECT_EQ(fetch("/digits.txt").body, "replaced");
    std::filesystem::remove(folder / "digits.txt");
    EXPECT_EQ(fetch("/digits.txt").status, 404);

    std::filesystem::remove_all(folder / "shop");
    // The link leads to a folder that does have a `digits.txt`, so the 404 comes from leaving the
    // served folder and not from a missing file.
    std::filesystem::create_symlink("../elsewhere", folder / "shop");
    EXPECT_EQ(fetch("/shop/digits.txt").status, 404);
}

}  // namespace
}  // namespace quenro
