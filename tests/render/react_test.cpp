#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "render/react/identifiers.h"
#include "render/react/project.h"
#include "support/results.h"

namespace quenro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Two uses of one component, "a" and "b", each a box with a link and a picture.
Site two_cards() {
    return site_of(page_of({
        {.id = "root", .children = {"a", "b"}},
        {.id = "a", .component = "Card", .children = {"a1", "a2"}},
        {.id = "a1", .kind = Kind::Link, .name = "Title", .text = "Tea", .href = "/menu"},
        {.id = "a2", .kind = Kind::Image, .name = "Photo", .src = "asset:tea.png"},
        {.id = "b", .component = "card", .children = {"b1", "b2"}},
        {.id = "b1", .kind = Kind::Link, .text = "Cake", .href = "/menu"},
        {.id = "b2", .kind = Kind::Image, .src = "cake.png"},
    }));
}

TEST(React, AComponentTakesItsTextsAndPicturesAsProps) {
    const auto files = must(export_react_project(two_cards()));
    EXPECT_THAT(paths_of(files), ElementsAre("package.json", "vite.config.js", "index.html", "src/App.css",
                                             "src/components/Card.jsx", "src/Layout.jsx", "src/pages/HomePage.jsx",
                                             "src/main.jsx", "public/_redirects", "vercel.json", "README.md"));
    EXPECT_EQ(file_at(files, "src/components/Card.jsx"), R"(import { Link } from 'react-router-dom'

export default function Card({
  title = "Tea",
  photoSrc = "/images/tea.png",
}) {
  return (
    <div className="a">
      <Link className="title-a1" to={"/menu"}>{title}</Link>
      <img className="photo-a2" src={photoSrc} alt={"Photo"} />
    </div>
  )
}
)");
    EXPECT_EQ(file_at(files, "src/pages/HomePage.jsx"), R"(import { useEffect } from 'react'
import Card from '../components/Card.jsx'

export default function HomePage() {
  useEffect(() => { document.title = "Home · Corner Bakery" }, [])
  return (
    <div className="root">
      <Card title={"Tea"} photoSrc={"/images/tea.png"} />
      <Card title={"Cake"} photoSrc={"cake.png"} />
    </div>
  )
}
)");
    EXPECT_THAT(file_at(files, "src/main.jsx"), Not(HasSubstr("QEL_HIT")));
}

TEST(React, AUseThatPropsCannotExpressIsWrittenOut) {
    void (*const changes[])(NodeMap&) = {
        [](NodeMap& nodes) { nodes["b1"].href = "/cakes"; }, [](NodeMap& nodes) { nodes["b1"].new_tab = true; },
        [](NodeMap& nodes) { nodes["b1"].text.clear(); },    [](NodeMap& nodes) { nodes["b1"].kind = Kind::Button; },
        [](NodeMap& nodes) { nodes["b2"].src = "crop:1"; },  [](NodeMap& nodes) { nodes["b"].children.pop_back(); },
    };
    for (const auto change : changes) {
        auto site = two_cards();
        change(site.pages[0].page.nodes);
        EXPECT_THAT(file_at(must(export_react_project(site)), "src/pages/HomePage.jsx"),
                    HasSubstr("tea.png\"} />\n      <div className=\"b\">"));
    }
}

TEST(React, Elements) {
    const auto site = site_of(page_of({
        {.id = "f\"", .children = {"bare", "braced", "note", "film", "trap"}, .form = "@https://example.com/"},
        {.id = "bare", .kind = Kind::Text, .text = "Hello", .animate = "up"},
        {.id = "braced", .kind = Kind::Text, .text = "Fish & <Link chips"},
        {.id = "note", .kind = Kind::Input, .text = "Note", .style = {.height = "120px"}, .filter = "menu"},
        {.id = "film", .kind = Kind::Video, .text = "unseen", .src = "a.mp4"},
        {.id = "trap", .kind = Kind::Link, .href = "javascript:alert(1)"},
    }));
    const auto page = file_at(must(export_react_project(site)), "src/pages/HomePage.jsx");
    EXPECT_THAT(page, Not(HasSubstr("react-router-dom")));
    EXPECT_THAT(page, HasSubstr(R"(
    <form className="f&quot;" action={"https://example.com/"} method="get">
      <input name="_hp" tabIndex={-1} autoComplete="off" style={{ display: 'none' }} />
      <p className="bare" data-anim={"up"}>Hello</p>
      <p className="braced">{"Fish & <Link chips"}</p>
      <textarea className="note" data-filter={"menu"} name={"field"} placeholder={"Note"} />
      <video className="film" src={"a.mp4"} controls playsInline preload="metadata" />
      <a className="trap" href={"#"}></a>
    </form>
)"));
}

TEST(React, PropNamesAreLegalAndDifferent) {
    const std::vector<Node> nodes = {{.name = "title 2"}, {.name = "Title"},    {.name = "title"}, {.name = "new"},
                                     {.name = "3 steps"}, {.name = "children"}, {.name = ""}};
    std::vector<const Node*> props;
    for (const auto& node : nodes) props.push_back(&node);
    EXPECT_THAT(prop_names(props),
                ElementsAre("title2", "title", "title3", "newText", "part3Steps", "childrenText", "text"));
}

TEST(React, PageNamesAreLegalAndDifferent) {
    const std::vector<SitePage> pages = {
        {.title = "首页", .path = "/"},         {.title = "About"}, {.title = "About"}, {.title = "Layout"},
        {.title = "404", .path = "/not-found"},
    };
    EXPECT_THAT(page_names(pages), ElementsAre("HomePage", "AboutPage", "AboutPage2", "LayoutPage2", "NotFoundPage"));
}

}  // namespace
}  // namespace quenro
