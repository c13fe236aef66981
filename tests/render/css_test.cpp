#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text.h"
#include "fixtures.h"
#include "render/node_css.h"
#include "render/page_css.h"
#include "render/responsive_css.h"

namespace quenro {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(NodeCss, Declarations) {
    const struct {
        Node node;
        std::string_view parent = "flow";
        std::string_view expected;
    } cases[] = {
        {.node = {.layout = {.direction = "grid", .gap = 7.25F}},
         .expected = "display: grid; grid-template-columns: repeat(1, minmax(0, 1fr)); gap: 7.2px"},
        {.node = {.layout = {.direction = "row", .align = "middle", .justify = "between", .wrap = true}},
         .expected = "display: flex; flex-direction: row; flex-wrap: wrap; justify-content: space-between"},
        {.node = {.layout = {.gap = 8, .align = "start"}}, .expected = ""},
        {.node = {.layout = {.padding = {0.5, 0.5, 0.5, 0.5}}}, .expected = "padding: 0.5px"},
        {.node = {.layout = {.padding = {8, 16, 8, 16}}}, .expected = "padding: 8px 16px"},
        {.node = {.layout = {.padding = {8, 1e30F, 8, -12}}},
         .expected = "padding: 8px 9223372036854775807px 8px -12px"},
        {.node = {.style = {.width = "fill", .height = "fill"}},
         .parent = "row",
         .expected = "flex: 1 1 0; min-width: 0; align-self: stretch; min-height: 100%"},
        {.node = {.style = {.width = "fill", .height = "fill", .sticky = true}},
         .parent = "column",
         .expected =
             "align-self: stretch; width: 100%; flex: 1 0 auto; position: sticky; top: 0; align-self: flex-start"},
        {.node = {.style = {.width = "240px", .height = "2rem"}},
         .parent = "row",
         .expected = "width: 240px; flex-shrink: 0; height: 2rem"},
        {.node = {.style = {.bg = "linear-gradient($a, #fff)", .color = "$onPrimary", .border = "1px  solid $line"}},
         .expected =
             "background-image: linear-gradient($a, #fff); color: var(--on-primary); border: 1px  solid var(--line)"},
        {.node = {.style = {.radius = 999, .shadow = "xl"}}, .expected = "border-radius: 9999px"},
        {.node = {.kind = Kind::Heading, .style = {.line_height = 1.15F}},
         .expected = "line-height: 1.15; font-weight: 700"},
        {.node = {.kind = Kind::Icon, .style = {.line_height = 2}},
         .expected = "line-height: 2; display: inline-flex; line-height: 1"},
    };
    for (const auto& [node, parent, expected] : cases) {
        std::vector<std::string> written;
        for (const auto& [property, value] : node_declarations(node, parent)) {
            written.push_back(std::string(property) + ": " + value);
        }
        EXPECT_EQ(join(written, "; "), expected);
    }
}

TEST(NodeCss, AHoverLookAddsATransitionAndARule) {
    std::string css;
    node_rules(css, {.id = "n4"}, "column");
    node_rules(css, {.id = "n5", .name = "Buy now", .hover = Hover{.bg = "$primary", .lift = true}}, "column");
    EXPECT_EQ(css, R"(.buy-now-n5 {
  transition: transform .2s, box-shadow .2s, background-color .2s, color .2s, border-color .2s;
}
.buy-now-n5:hover {
  opacity: 1;
  background-color: var(--primary);
  transform: translateY(-4px);
}
)");
}

TEST(ResponsiveCss, Overrides) {
    const struct {
        Over over;
        std::string_view expected;
    } cases[] = {
        {{.hide = true}, "display: none !important"},
        {{.direction = "column", .padding = "16, 1rem", .font_size = " 1.5 "},
         "display: flex; flex-direction: column; padding: 16px 1rem; font-size: 1.5px"},
        {{.columns = "+3", .width = " fill ", .height = "auto"},
         "grid-template-columns: repeat(3, minmax(0, 1fr)); width: 100%; flex: none; height: auto"},
        {{.align = "baseline", .justify = "end"}, "align-items: baseline; justify-content: flex-end"},
    };
    for (const auto& [over, expected] : cases) {
        EXPECT_EQ(override_rule({.id = "n1"}, over), "  .n1 { " + std::string(expected) + "; }\n");
    }
    EXPECT_EQ(override_rule({.id = "n1"}, {.direction = " row", .columns = "2.5", .gap = " "}), "");
}

TEST(ResponsiveCss, AutomaticRulesComeFirstSoThatOverridesWin) {
    const auto page = page_of({
        {.id = "grid", .layout = {.direction = "grid", .columns = 4}, .children = {"title", "wide", "narrow"}},
        {.id = "title", .style = {.font_size = 35}, .phone = Over{.font_size = "18"}},
        {.id = "wide", .layout = {.direction = "row", .padding = {80, 30, 10, 0}}, .children = {"photo", "words"}},
        {.id = "photo", .kind = Kind::Image, .style = {.width = "400 px"}},
        {.id = "words", .kind = Kind::Text, .style = {.width = "360px"}},
        {.id = "narrow", .layout = {.direction = "row", .padding = {40, 24, 40, 24}}, .children = {"only", "gone"}},
        {.id = "only", .style = {.width = "fill"}},
    });
    EXPECT_EQ(responsive_css(page), R"(@media (max-width: 900px) {
  .grid { grid-template-columns: repeat(2, minmax(0, 1fr)); }
}
@media (max-width: 640px) {
  .grid { grid-template-columns: minmax(0, 1fr); }
  .title { font-size: 25px; }
  .wide { flex-direction: column; align-items: stretch; }
  .photo { flex: 0 0 auto; width: auto; max-width: 100%; }
  .words { flex: 0 0 auto; width: auto; max-width: 100%; }
  .wide { padding: 48px 20px 10px 0px; }
  .photo { width: 100%; }
  .narrow { flex-wrap: wrap; }
  .title { font-size: 18px; }
}
)");
}

TEST(PageCss, TheThemeComesFirst) {
    auto page = page_of({{.id = "n1"}});
    page.tokens = {.colors = {{"accent", "red"}, {"Primary", "blue"}}, .font = "Inter", .dark = {{"accent", "pink"}}};
    const auto css = page_css(page);
    EXPECT_THAT(css, StartsWith(R"(:root {
  --primary: blue;
  --accent: red;
}
@media (prefers-color-scheme: dark) {
:root:not(.qel-light) {
  --accent: pink;
}
}
:root.qel-dark {
  --accent: pink;
}
* { box-sizing: border-box; margin: 0; }
html, body { min-height: 100%; }
body { font-family: Inter, system-ui, sans-serif; line-height: 1.5;)"));
    EXPECT_THAT(css, Not(HasSubstr("@media (max-width")));
}

TEST(PageCss, ACopyHasNoRulesButItsChildrenDo) {
    const auto page = page_of({
        {.id = "copy", .style = {.color = "red"}, .children = {"child"}, .like = "original"},
        {.id = "child", .style = {.color = "blue"}},
    });
    EXPECT_EQ(node_rules_css(page), ".child {\n  color: blue;\n}\n");
}

}  // namespace
}  // namespace quenro
