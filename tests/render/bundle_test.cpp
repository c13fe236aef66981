#include "render/bundle.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/asset_files.h"
#include "render/zip.h"
#include "support/results.h"

namespace quenro {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(AssetFiles, DataAddressesDecode) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"data:text/plain,a%20b,c", "a%20b,c"},
        {"data:image/png;base64,QU\r\nJ D", "ABC"},
        {"data:x;base64,QQ==", "A"},
        {"data:x;base64,QUJDQ", "ABC@"},
        {"data:x;base64,-_+/", "\xfb\xff\xbf"},
        {"data:x;base64,", ""},
        {"data:x;base64,QU*D", "none"},
        {"no comma here", "none"},
    };
    for (const auto& [address, bytes] : cases) EXPECT_EQ(data_url_bytes(address).value_or("none"), bytes) << address;
}

TEST(AssetFiles, NoNameLeadsOutOfTheFolder) {
    Site site = {.assets = {{"broken.png", "no data"}}};
    for (const auto& name :
         {""s, "/etc/x"s, "\\x"s, "../../x"s, "a\\..\\x"s, "a/.."s, "a\0b"s, "a..b"s, "sub/b.png"s}) {
        site.assets[name] = "data:,x";
    }
    EXPECT_THAT(paths_of(asset_files(site)), ElementsAre("a..b", "sub/b.png"));
}

TEST(Zip, HasFixedBytes) {
    EXPECT_EQ(must(zip_store({})), "PK\5\6" + std::string(18, '\0'));

    const auto description = "\x14\0\0\x08\0\0\0\0\x21\x5c\xc2\x41\x24\x35\3\0\0\0\3\0\0\0\5\0\0\0"s;
    const auto entry = "PK\3\4" + description + "a.txtabc";
    const auto directory = "PK\1\2\x14\0"s + description + std::string(14, '\0') + "a.txt";
    const auto end = "PK\5\6\0\0\0\0\1\0\1\0\x33\0\0\0\x26\0\0\0\0\0"s;
    EXPECT_EQ(must(zip_store(std::vector<SiteFile>{{"a.txt", "abc"}})), entry + directory + end);
}

TEST(Zip, RefusesWhatTheFormatCannotHold) {
    EXPECT_TRUE(zip_store(std::vector<SiteFile>(65'535)));
    EXPECT_EQ(error_of(zip_store(std::vector<SiteFile>(65'536))), "too many files for a ZIP archive");
    EXPECT_EQ(error_of(zip_store(std::vector<SiteFile>{{.path = std::string(65'536, 'a')}})),
              "a file name is too long for a ZIP archive");
}

TEST(Bundle, TheViewerTravelsOnlyWithAScene) {
    const std::vector<SiteFile> viewer = {{"run.js", "run"}};
    auto site = site_of(page_of({{.id = "n"}}));
    site.assets = {{"b.png", "data:,b"}, {"a.jpg", "data:,a"}};
    EXPECT_THAT(paths_of(must(static_site_bundle(site, viewer)).files),
                ElementsAre("index.html", "images/a.jpg", "images/b.png"));

    site.pages[0].page.nodes["n"].kind = Kind::Scene;
    EXPECT_THAT(must(static_site_zip(site, viewer)), HasSubstr("corner-bakery-html/qel3d/run.js"));
    EXPECT_THAT(paths_of(must(react_project_bundle(site, viewer)).files),
                AllOf(Contains("public/images/a.jpg"), Contains("public/qel3d/run.js")));
}

TEST(Bundle, AReactProjectCanBeInAnotherLanguage) {
    auto site = site_of(page_of({{.id = "n", .text = "Tea", .i18n = {{"zh", "茶"}}}}));
    site.name = "茶馆";
    EXPECT_THAT(must(react_project_zip_in(site, "zh")),
                AllOf(HasSubstr("quenro-site/package.json"), HasSubstr(R"(<html lang="zh">)"), HasSubstr(">茶<")));
}

}  // namespace
}  // namespace quenro
