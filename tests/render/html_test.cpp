#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/escape.h"
#include "render/node_html.h"
#include "render/page_html.h"
#include "render/scene_config.h"
#include "render/site_script.h"
#include "render/web_fonts.h"

namespace quenro {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(NodeHtml, EachKindHasItsElement) {
    const struct {
        Node node;
        std::string_view expected;
    } cases[] = {
        {{.name = "Navbar"}, R"(<nav class="navbar-n"></nav>)"},
        {{.name = "Team section"}, R"(<section class="team-section-n"></section>)"},
        {{.name = "Card", .animate = "up", .like = "n5", .data = {{"item", "a \"b\""}, {"coll", "c"}}},
         R"(<div class="card-n5" data-anim="up" data-coll="c" data-item="a &quot;b&quot;"></div>)"},
        {{.kind = Kind::Text, .text = "<b>Anna's & co"}, R"(<p class="n">&lt;b&gt;Anna's &amp; co</p>)"},
        {{.kind = Kind::Heading, .level = 0}, R"(<h1 class="n"></h1>)"},
        {{.kind = Kind::Heading, .level = 9}, R"(<h6 class="n"></h6>)"},
        {{.kind = Kind::Button}, R"(<button class="n"></button>)"},
        {{.kind = Kind::Button, .href = "/about", .new_tab = true},
         R"(<a class="n" href="about.html" target="_blank" rel="noopener"></a>)"},
        {{.kind = Kind::Link, .new_tab = true}, R"(<a class="n" href="#"></a>)"},
        {{.kind = Kind::Input, .text = "Name", .style = {.height = "79px"}},
         R"(<input class="n" name="field" placeholder="Name">)"},
        {{.kind = Kind::Input, .name = "Note", .style = {.height = "80px"}},
         R"(<textarea class="note-n" name="note" placeholder="" style="font:inherit;resize:vertical"></textarea>)"},
        {{.kind = Kind::Image, .name = "Pie", .src = "a.png"},
         R"(<img class="pie-n" src="a.png" alt="Pie" loading="lazy" decoding="async">)"},
        {{.kind = Kind::Image, .src = "crop:1,2"}, R"(<div class="n qel-placeholder" role="img" aria-label=""></div>)"},
        {{.kind = Kind::Video, .src = " "}, R"(<div class="n qel-placeholder" role="img" aria-label=""></div>)"},
        {{.kind = Kind::Video, .src = "a.mp4"},
         R"(<video class="n" src="a.mp4" controls playsinline preload="metadata" aria-label=""></video>)"},
        {{.kind = Kind::Divider, .text = "unseen"}, R"(<hr class="n">)"},
    };
    for (auto [node, expected] : cases) {
        node.id = "n";
        EXPECT_EQ(body_html(page_of({node}), Mark::Off, Links::AsFiles), std::string(expected) + "\n");
    }
}

// Plain text is copied eight bytes at a time, so each character with an entity is tried at every place in a word.
TEST(EscapeHtml, ReplacesEachCharacterWithAnEntityAnywhere) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "'"}, {"é", "é"}, {"\x80", "\x80"},
    };
    for (const auto& [character, written] : rows) {
        for (std::size_t place = 0; place <= 16; ++place) {
            const auto text = std::string(place, 'a') + std::string(character) + std::string(16 - place, 'a');
            const auto escaped = std::string(place, 'a') + std::string(written) + std::string(16 - place, 'a');
            EXPECT_EQ(escape_html(text), escaped) << place;
            EXPECT_EQ(escaped_html_size(text), escaped.size()) << place;
        }
    }
    EXPECT_EQ(escape_html("&amp;<<\"\""), "&amp;amp;&lt;&lt;&quot;&quot;");
    EXPECT_EQ(escape_html(""), "");
}

TEST(NodeHtml, OnlyAPostedFormHasAHoneypot) {
    const auto page = page_of({
        {.id = "root", .children = {"post", "gone", "query"}},
        {.id = "post", .text = "Write to us", .href = "/api/form/a/b", .children = {"line"}, .form = "contact"},
        {.id = "query", .href = "/search", .children = {"line"}, .form = "@/search"},
        {.id = "line", .kind = Kind::Divider},
    });
    EXPECT_EQ(body_html(page, Mark::Off, Links::AsFiles), R"(<div class="root">
  <form class="post" action="/api/form/a/b" method="post">
    <input name="_hp" tabindex="-1" autocomplete="off" style="display:none">
    Write to us
    <hr class="line">
  </form>
  <form class="query" action="/search" method="get" target="_blank">
    <hr class="line">
  </form>
</div>
)");
}

TEST(PageHtml, NothingADesignerWritesBecomesAScript) {
    const std::string attack = "\"></style><script>";
    const std::string script = "javascript:alert(1)";
    auto page = page_of({
        {.id = attack, .href = script, .style = {.bg = attack}, .children = {"link", "scene"}, .form = "@"},
        {.id = "link", .kind = Kind::Link, .name = attack, .href = script, .phone = Over{.gap = attack}},
        {.id = "scene",
         .kind = Kind::Scene,
         .href = script,
         .scene = Scene3d{.exhibits = {{.title = attack, .link = script}}}},
    });
    page.name = attack;
    page.tokens = {.colors = {{"ink", attack}}, .font = attack};

    const auto html = write_page_html(page, Mark::On, Links::AsFiles, {.lang = attack, .description = attack});
    EXPECT_THAT(html, AllOf(Not(HasSubstr("<script")), Not(HasSubstr("javascript:"))));
    EXPECT_THAT(html, HasSubstr(R"(--ink: ">\3c /style>\3c script>;)"));
    EXPECT_THAT(html, HasSubstr(R"(data-qel="&quot;&gt;&lt;/style&gt;&lt;script&gt;")"));
}

TEST(PageHtml, TheHeadNamesThePage) {
    const PageOptions options = {
        .lang = "fa",
        .description = "Tea & \"cake\"",
        .og_image = "a.png",
        .alternates = {{.lang = "en", .address = "../index.html"}},
        .hit = "/api/hit/a",
        .canonical = "https://example.com/",
        .scripts = true,
    };
    EXPECT_THAT(write_page_html(page_of({{.id = "n"}}), Mark::Off, Links::AsFiles, options),
                StartsWith(R"(<!doctype html>
<html lang="fa" dir="rtl">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Home</title>
<meta name="description" content="Tea &amp; &quot;cake&quot;">
<meta property="og:description" content="Tea &amp; &quot;cake&quot;">
<meta property="og:title" content="Home">
<link rel="canonical" href="https://example.com/">
<meta property="og:url" content="https://example.com/">
<meta property="og:type" content="website">
<meta property="og:image" content="a.png">
<link rel="alternate" hreflang="en" href="../index.html">
<meta name="qel-hit" content="/api/hit/a">
<link rel="stylesheet" href="https://fonts.googleapis.com/css2?family=Vazirmatn:wght@400;500;600;700;800&display=swap">
<style>body, h1, h2, h3, h4, h5, h6 { font-family: "Vazirmatn", system-ui, sans-serif; }</style>
<style id="qel-css">
:root {
)"));
    EXPECT_THAT(write_page_html_plain(page_of({{.id = "n"}}), Mark::Off, "<base>"),
                EndsWith("</style>\n<base></head>\n<body>\n<div class=\"n\"></div>\n</body>\n</html>\n"));
}

TEST(PageHtml, APageCarriesOnlyTheScriptsItNeeds) {
    const auto scripts_of = [](const Node& node, const PageOptions& options) {
        const auto html = write_page_html(page_of({node}), Mark::Off, Links::AsFiles, options);
        std::string found;
        if (html.contains(detail_marker())) found += "marker ";
        if (html.contains(R"(<script defer src="../qel3d/qel3d-classic.js">)")) found += "classic ";
        if (html.contains(R"(<script type="module" src="qel3d/qel3d-run.js">)")) found += "module ";
        if (html.contains(anim_script())) found += "animation ";
        if (html.contains(site_script())) found += "site ";
        return found;
    };
    const Node lively = {.animate = "up", .data = {{"detail", "i1"}}};
    const Node scene = {.kind = Kind::Scene};

    EXPECT_EQ(scripts_of({}, {.viewer_prefix = "", .scripts = true}), "");
    EXPECT_EQ(scripts_of({}, {.hit = "/api/hit/a", .scripts = true}), "site ");
    EXPECT_EQ(scripts_of({.data = {{"filter", "menu"}}}, {.scripts = true}), "site ");
    EXPECT_EQ(scripts_of(lively, {.scripts = true}), "marker animation site ");
    EXPECT_EQ(scripts_of(lively, {.hit = "/api/hit/a"}), "");
    EXPECT_EQ(scripts_of(scene, {}), "");
    EXPECT_EQ(scripts_of(scene, {.viewer_prefix = ""}), "module ");
    EXPECT_EQ(scripts_of(scene, {.viewer_prefix = "../", .classic_viewer = true}), "classic ");
}

TEST(WebFonts, OnlyKnownFamiliesAreLoadedAndEachOnce) {
    const auto links = [](const std::string& font, const std::string& heading_font) {
        return page_fonts({.tokens = {.font = font, .heading_font = heading_font}});
    };
    EXPECT_EQ(links("system-ui, Inter", ""), "");
    EXPECT_THAT(links(" 'Playfair Display', Georgia", "playfair display"),
                HasSubstr("css2?family=Playfair+Display:wght@400;500;600;700;800&display=swap\">\n"));
    EXPECT_THAT(links("Lato", "Lora"), HasSubstr("?family=Lato:wght@400;500;600;700;800&family=Lora:"));
}

TEST(SceneConfig, HoldsEverySettingWithThemeColoursResolved) {
    const Page page = {.tokens = {.colors = {{"primary", "#2563eb"}}}};
    const Exhibit exhibit = {.kind = "picture", .title = "\"Dawn\"", .color = "#f00", .w = 1.5, .h = 2, .at = {1, -2}};
    const Node node = {.scene = Scene3d{.color = "$primary", .color2 = "$nosuch", .yaw = 0.1F, .exhibits = {exhibit}}};
    EXPECT_EQ(scene_config_json(page, node),
              R"({"audio":true,"collect":true,"color":"#2563eb","color2":"","drag":true,"exhibits":[)"
              R"({"at":[1.0,-2.0],"color":"#f00","h":2.0,"image":"","kind":"picture","link":"","link_text":"",)"
              R"("media":"","room":"","shape":"","text":"","title":"\"Dawn\"","w":1.5}],)"
              R"("float":false,"floor":"","follow":false,"guestbook":true,"guide":true,"likes":true,"map":true,)"
              R"("pitch":15.0,"reward":"","scroll":"","shadow":true,"social":"","spin":10.0,"src":"shape:knot",)"
              R"("start":[],"walk":false,"wall":"","yaw":0.10000000149011612,"zoom":1.0})");
}

}  // namespace
}  // namespace quenro
