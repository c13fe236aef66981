/*
 * Writes a tree of page nodes as JSX text. A writer that serves for one tree walks the nodes depth
 * first and appends to a single Jsx value: its text grows in document order, while its two sets
 * gather the router and component names that the text mentions. import_lines later turns those
 * sets into import statements, so a name written into the text must also go into its set. The
 * constructor picks one of two modes: with a registry, a fitting node becomes the use of a
 * component; inside a component, a node that is a prop shows as the prop's name.
 */
#include "render/react/jsx.h"

#include <cstddef>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "base/text.h"
#include "render/element.h"
#include "render/escape.h"
#include "render/links.h"
#include "render/scene_config.h"

namespace quenro {
namespace {

// An indent is two spaces a level, so the root starts four spaces in, one level deeper than the
// "return (" around it.
constexpr std::size_t root_depth = 2;

// JSX reads markup, braces and entities in a bare text, and folds its line ends and outer white space.
bool can_stand_bare(std::string_view text) {
    return trim(text) == text && text.find_first_of("<>{}&\n\r") == std::string_view::npos;
}

class JsxWriter {
public:
    JsxWriter(const Page& page, const ComponentRegistry& registry) : page_(page), registry_(&registry) {}

    // Props are found by the address of their node, so component.props must point at the very
    // nodes that the walk reaches from component.root through the page. A copy of a node would be
    // written as a literal.
    JsxWriter(const Page& page, const Component& component) : page_(page) {
        for (const auto& [name, node] : component.props) prop_names_.emplace(node, name);
    }

    // Callable only on an expiring writer, because it moves the result out and leaves nothing to
    // go on with.
    Jsx write_tree(const Node& root) && {
        write(root, root_depth);
        return std::move(jsx_);
    }

private:
    void write(const Node& node, std::size_t depth) {
        indent(depth);
        // A node that fits a component is finished here: its children are not visited, as the
        // component's own file holds them. Without a registry the lookup is skipped, so the nodes
        // in a component are written out in full.
        if (const auto use = registry_ == nullptr ? std::nullopt : registry_->use_for(node)) {
            write_use(*use);
        } else {
            write_element(node, depth);
        }
        put("\n");
    }

    void write_element(const Node& node, std::size_t depth) {
        switch (node.kind) {
            case Kind::Input: write_input(node); break;
            case Kind::Image: write_image(node); break;
            case Kind::Divider: write_divider(node); break;
            case Kind::Slot: write_outlet(); break;
            case Kind::Scene: write_scene(node); break;
            case Kind::Video: write_video(node); break;
            default: write_container(node, depth); break;
        }
    }

    template <class... Pieces>
    void put(const Pieces&... pieces) {
        append(jsx_.text, pieces...);
    }

    void indent(std::size_t depth) { jsx_.text.append(2 * depth, ' '); }

    // The value becomes a JavaScript string in braces, as in title={"a\"b"}. In a plain quoted
    // attribute JSX would keep the backslash as a character.
    void attribute(std::string_view name, std::string_view value) { put(" ", name, "={", json_string(value), "}"); }

    // Leaves the tag open, so that the caller can add attributes and must then close it with ">"
    // or " />". The classes stand in plain quotes, where JSX decodes HTML entities, hence the HTML
    // escaping.
    void start_tag(std::string_view tag, const Node& node, std::string_view more_classes = {}) {
        put("<", tag, " className=\"", escape_html(node_class(node)), more_classes, "\"");
    }

    void write_markers(const Node& node) {
        if (!node.animate.empty()) attribute("data-anim", node.animate);
        for (const auto& [key, value] : node.data) attribute("data-" + key, value);
    }

    // The node's text or picture in braces: as its prop if it has one, else as a literal.
    std::string value_expression(const Node& node) const {
        // In the format, doubled braces stand for single ones: a prop named title gives {title},
        // and the literal text Hi gives {"Hi"}.
        const auto prop = prop_names_.find(&node);
        return fmt::format("{{{}}}", prop == prop_names_.end() ? json_string(prop_value(node)) : prop->second);
    }

    // Being a prop counts before the look of the text. A prop's text written bare would be fixed
    // in the component, and each use would show the same words.
    std::string jsx_text(const Node& node) const {
        return !prop_names_.contains(&node) && can_stand_bare(node.text) ? node.text : value_expression(node);
    }

    void write_use(const Component& use) {
        jsx_.components.insert(use.identifier);
        put("<", use.identifier);
        for (const auto& [name, node] : use.props) attribute(name, prop_value(*node));
        put(" />");
    }

    void write_input(const Node& node) {
        start_tag(is_text_area(node) ? "textarea" : "input", node);
        write_markers(node);
        attribute("name", input_field_name(node));
        // An attribute has no bare form, so the braces are used even for a text that could stand
        // bare between tags.
        put(" placeholder=", value_expression(node), " />");
    }

    void write_image(const Node& node) {
        if (is_placeholder(node)) {
            start_tag("div", node, " qel-placeholder");
            end_as_picture(node);
            return;
        }
        start_tag("img", node);
        put(" src=", value_expression(node));
        attribute("alt", node.name);
        put(" />");
    }

    void end_as_picture(const Node& node) {
        put(R"( role="img")");
        attribute("aria-label", node.name);
        put(" />");
    }

    void write_divider(const Node& node) {
        start_tag("hr", node);
        put(" />");
    }

    void write_outlet() {
        jsx_.router_names.insert("Outlet");
        put("<Outlet />");
    }

    void write_scene(const Node& node) {
        start_tag("canvas", node);
        write_markers(node);
        if (!node.href.empty()) attribute("data-href", harmless_address(node.href));
        // The configuration is JSON text that attribute encodes once more as a JavaScript string;
        // at run time the attribute holds the JSON itself.
        attribute("data-qel3d", scene_config_json(page_, node));
        end_as_picture(node);
    }

    void write_video(const Node& node) {
        // An address that has an embeddable player becomes an iframe; any other is played by the
        // browser's own video element.
        if (const auto player = embed_video_url(node.src)) {
            start_tag("iframe", node);
            attribute("src", *player);
            attribute("title", node.name);
            put(R"( loading="lazy" referrerPolicy="strict-origin-when-cross-origin")");
            // These double braces reach the JSX as they are, since put only appends: the outer
            // pair opens an expression and the inner pair is an object.
            put(" allow=\"", player_permissions, "\" allowFullScreen style={{ border: 0 }} />");
        } else {
            start_tag("video", node);
            attribute("src", node.src);
            put(R"( controls playsInline preload="metadata" />)");
        }
    }

    // A link within the site goes through the router, which changes the page without loading it.
    std::string_view container_tag(const Node& node) {
        const auto tag = element_tag(node);
        if (tag != "a" || !node.href.starts_with('/')) return tag;

        jsx_.router_names.insert("Link");
        return "Link";
    }

    void write_destination(const Node& node, std::string_view tag) {
        if (tag == "a" || tag == "Link") {
            attribute(tag == "a" ? "href" : "to", page_file_link(node.href, Links::AsWritten));
            if (node.new_tab && !node.href.empty()) put(R"( target="_blank" rel="noopener")");
        } else if (tag == "form") {
            attribute("action", page_file_link(node.href, Links::AsWritten));
            put(is_query_form(node) ? R"( method="get")" : R"( method="post")");
        }
    }

    void write_container(const Node& node, std::size_t depth) {
        // The tag is chosen once, since the start tag, the destination attributes and the end tag
        // must agree on it.
        const auto tag = container_tag(node);
        start_tag(tag, node);
        write_markers(node);
        write_destination(node, tag);
        put(">");

        // Without children the text stays on the line of its tags. An empty text counts as bare,
        // so unless it is a prop nothing comes between the tags.
        if (node.children.empty()) {
            put(jsx_text(node));
        } else {
            put("\n");
            write_content(node, tag, depth + 1);
            indent(depth);
        }
        put("</", tag, ">");
    }

    void write_content(const Node& node, std::string_view tag, std::size_t depth) {
        // Forms with children get one more field, which is not displayed and is kept from the Tab
        // key and from autofill.
        if (tag == "form") {
            indent(depth);
            put(R"(<input name="_hp" tabIndex={-1} autoComplete="off" style={{ display: 'none' }} />)", "\n");
        }
        if (!node.text.empty()) {
            indent(depth);
            put(jsx_text(node), "\n");
        }
        // at() throws for an id that the page lacks, so each child id must be among page.nodes.
        for (const auto& child : node.children) write(page_.nodes.at(child), depth);
    }

    const Page& page_;
    const ComponentRegistry* registry_ = nullptr;  // None inside a component.
    std::unordered_map<const Node*, std::string> prop_names_;
    Jsx jsx_;
};

}  // namespace

Jsx node_to_jsx(const Page& page, const Node& root, const ComponentRegistry& registry) {
    return JsxWriter(page, registry).write_tree(root);
}

Jsx component_to_jsx(const Page& page, const Component& component) {
    return JsxWriter(page, component).write_tree(*component.root);
}

// The sets are sorted, so the same JSX gives the same lines in the same order. The name Card with
// the prefix "./" gives: import Card from './Card.jsx'.
std::string import_lines(const Jsx& jsx, std::string_view prefix) {
    std::string lines;
    if (!jsx.router_names.empty()) {
        append(lines, "import { ", join(jsx.router_names, ", "), " } from 'react-router-dom'\n");
    }
    for (const auto& name : jsx.components) lines += fmt::format("import {0} from '{1}{0}.jsx'\n", name, prefix);
    return lines.empty() ? lines : lines + "\n";
}

}  // namespace quenro
