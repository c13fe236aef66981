/*
 * Ties each model type to its JSON form by specialising `json_form`, which the generic readers and
 * writers look up by type. A record's table pairs key texts with member pointers, so a member can
 * be renamed in C++ while its key stays as stored. Nested records are handled through their own
 * tables: a page leads to its tokens and nodes, and a node to its layout and style. A key's place
 * in its table matters as much as its text, because the array form has nothing else to tell fields
 * apart.
 */
#pragma once

// The key tables of the page model. Include this only to put a model record inside a record of your own:
// "model/model_json.h" has the readers and writers ready made.
//
// Stored documents depend on these keys and on their order, which is also the order of the array form.

#include "json/form.h"
#include "model/collection.h"
#include "model/node.h"
#include "model/page.h"
#include "model/scene.h"
#include "model/style.h"

namespace quenro::json {

// An enum needs names, not keys, so `Kind` reuses the list the model already has instead of
// keeping a second one here.
template <>
inline constexpr auto json_form<Kind> = kind_names;

// clang-format off
template <> inline constexpr auto json_form<Tokens> = record("Tokens",
    key("colors", &Tokens::colors),
    key("font", &Tokens::font),
    key("heading_font", &Tokens::heading_font, omit_default),
    key("dark", &Tokens::dark, omit_default));

// An array that starts "row", 16 sets `direction` and `gap`. A key inserted between those two
// would take the 16 from documents already stored, so a new key belongs after `columns`.
template <> inline constexpr auto json_form<Layout> = record("Layout",
    key("direction", &Layout::direction),
    key("gap", &Layout::gap),
    key("padding", &Layout::padding),
    key("align", &Layout::align),
    key("justify", &Layout::justify),
    key("wrap", &Layout::wrap),
    key("columns", &Layout::columns));

// `sticky` and `strike` come last, so the thirteen keys before them keep their places in the array
// form.
template <> inline constexpr auto json_form<Style> = record("Style",
    key("width", &Style::width),
    key("height", &Style::height),
    key("max_width", &Style::max_width),
    key("bg", &Style::bg),
    key("color", &Style::color),
    key("font_size", &Style::font_size),
    key("font_weight", &Style::font_weight),
    key("line_height", &Style::line_height),
    key("text_align", &Style::text_align),
    key("radius", &Style::radius),
    key("border", &Style::border),
    key("shadow", &Style::shadow),
    key("center", &Style::center),
    key("sticky", &Style::sticky, omit_default),
    key("strike", &Style::strike, omit_default));

// The first four keys also occur in `Style`, but at other places: `bg` is first here and fourth
// there. An array written for one record therefore does not fit the other.
template <> inline constexpr auto json_form<Hover> = record("Hover",
    key("bg", &Hover::bg),
    key("color", &Hover::color),
    key("border", &Hover::border),
    key("shadow", &Hover::shadow),
    key("lift", &Hover::lift));

// Apart from `hide`, the keys repeat names from `Layout` and `Style`, gathered in one flat record.
// Their order is its own: `columns` is third here but seventh in `Layout`.
template <> inline constexpr auto json_form<Over> = record("Over",
    key("hide", &Over::hide),
    key("direction", &Over::direction),
    key("columns", &Over::columns),
    key("gap", &Over::gap),
    key("padding", &Over::padding),
    key("width", &Over::width),
    key("height", &Over::height),
    key("font_size", &Over::font_size),
    key("text_align", &Over::text_align),
    key("align", &Over::align),
    key("justify", &Over::justify));

// `room` is marked `omit_default` yet still counts in the key order, so `title` is the third
// element of an array, after `kind` and `room`.
template <> inline constexpr auto json_form<Exhibit> = record("Exhibit",
    key("kind", &Exhibit::kind),
    key("room", &Exhibit::room, omit_default),
    key("title", &Exhibit::title),
    key("text", &Exhibit::text),
    key("image", &Exhibit::image),
    key("media", &Exhibit::media, omit_default),
    key("link", &Exhibit::link),
    key("link_text", &Exhibit::link_text),
    key("shape", &Exhibit::shape),
    key("color", &Exhibit::color),
    key("w", &Exhibit::w),
    key("h", &Exhibit::h),
    key("at", &Exhibit::at, omit_default));

// The key "float" maps to the member `floating`, since `float` is a reserved word in C++ and
// cannot name a member.
template <> inline constexpr auto json_form<Scene3d> = record("Scene3d",
    key("color", &Scene3d::color),
    key("color2", &Scene3d::color2),
    key("spin", &Scene3d::spin),
    key("drag", &Scene3d::drag),
    key("follow", &Scene3d::follow),
    key("float", &Scene3d::floating),
    key("scroll", &Scene3d::scroll),
    key("yaw", &Scene3d::yaw),
    key("pitch", &Scene3d::pitch),
    key("zoom", &Scene3d::zoom),
    key("shadow", &Scene3d::shadow),
    key("walk", &Scene3d::walk, omit_default),
    key("exhibits", &Scene3d::exhibits, omit_default),
    key("wall", &Scene3d::wall, omit_default),
    key("floor", &Scene3d::floor, omit_default),
    key("start", &Scene3d::start, omit_default),
    key("map", &Scene3d::map),
    key("guide", &Scene3d::guide),
    key("likes", &Scene3d::likes),
    key("guestbook", &Scene3d::guestbook),
    key("audio", &Scene3d::audio),
    key("collect", &Scene3d::collect),
    key("reward", &Scene3d::reward, omit_default),
    key("social", &Scene3d::social, omit_default));

// `children` holds the ids of child nodes, not the nodes themselves, so this table does not
// recurse. The nodes lie side by side in the page's `nodes`, and a child is found there by its id.
template <> inline constexpr auto json_form<Node> = record("Node",
    key("id", &Node::id),
    key("kind", &Node::kind),
    key("name", &Node::name),
    key("text", &Node::text),
    key("src", &Node::src),
    key("href", &Node::href),
    key("new_tab", &Node::new_tab, omit_default),
    key("level", &Node::level),
    key("component", &Node::component),
    key("layout", &Node::layout),
    key("style", &Node::style),
    key("children", &Node::children),
    key("hover", &Node::hover, omit_default),
    key("tablet", &Node::tablet, omit_default),
    key("phone", &Node::phone, omit_default),
    key("animate", &Node::animate, omit_default),
    key("form", &Node::form, omit_default),
    key("i18n", &Node::i18n, omit_default),
    key("scene", &Node::scene, omit_default),
    key("repeat", &Node::repeat, omit_default),
    key("cart", &Node::cart, omit_default),
    key("detail", &Node::detail, omit_default),
    key("filter", &Node::filter, omit_default),
    key("like", &Node::like, omit_default),
    key("data", &Node::data, omit_default));

// `root` is the id of an entry in `nodes`. Each node's id is stored twice, as its key in that map
// and as its own `id`, and the two must agree.
template <> inline constexpr auto json_form<Page> = record("Page",
    key("name", &Page::name),
    key("width", &Page::width),
    key("tokens", &Page::tokens),
    key("root", &Page::root),
    key("nodes", &Page::nodes),
    key("next", &Page::next),
    key("prefix", &Page::prefix));

template <> inline constexpr auto json_form<Field> = record("Field",
    key("key", &Field::key),
    key("label", &Field::label),
    key("kind", &Field::kind));

// An item is a text map and not a record, so its keys come from the data and have no table here.
template <> inline constexpr auto json_form<Collection> = record("Collection",
    key("id", &Collection::id),
    key("name", &Collection::name),
    key("fields", &Collection::fields),
    key("items", &Collection::items));
// clang-format on

}  // namespace quenro::json
