/*
 * Turns a page's node tree into indented HTML, appended to one string that the caller owns.
 * `write` finds a node by its id and picks a writer by its kind; a container calls `write` again
 * for its children, so the recursion follows the tree. The writers work on a start tag that is
 * still open: `start_tag` begins it, `attribute` adds to it, and each writer must put the `>`
 * itself before any content. The order of calls is therefore the order of the text.
 */
#include "render/node_html.h"

#include "base/text.h"
#include "render/element.h"
#include "render/escape.h"
#include "render/scene_config.h"

namespace quenro {
namespace {

class ElementWriter {
public:
    ElementWriter(const Page& page, Mark mark, Links links, std::string& out)
        : page_(page), mark_(mark), links_(links), out_(out) {}

    void write(std::string_view id, std::size_t depth) {
        const Node* node = node_by_id(page_, id);
        if (node == nullptr) return;

        // The lookup comes before the indent, so an id without a node leaves neither spaces nor an
        // empty line. Depth 2 gives four spaces.
        indent(depth);
        switch (node->kind) {
            case Kind::Input: write_input(*node); break;
            case Kind::Image: write_image(*node); break;
            case Kind::Divider: write_divider(*node); break;
            case Kind::Slot: write_slot(*node); break;
            case Kind::Scene: write_scene(*node); break;
            case Kind::Video: write_video(*node); break;
            default: write_container(*node, depth); break;
        }
        out_ += '\n';
    }

private:
    void indent(std::size_t depth) { out_.append(2 * depth, ' '); }

    // Works only while a start tag is open. Callers pass raw text, as the value is escaped here;
    // escaping it beforehand would escape it twice.
    void attribute(std::string_view name, std::string_view value) {
        append(out_, " ", name, "=\"");
        append_escaped_html(out_, value);
        out_ += '"';
    }

    // Writes the start tag up to the attributes that every element has, and leaves it open for more.
    void start_tag(std::string_view tag, const Node& node, std::string_view more_classes = {}) {
        append(out_, "<", tag);
        // `more_classes` is joined on without a separator, so it must bring its own leading space,
        // as " qel-placeholder" does.
        attribute("class", node_class(node).append(more_classes));
        if (mark_ == Mark::On) attribute("data-qel", original_id(node));
        if (!node.animate.empty()) attribute("data-anim", node.animate);
        for (const auto& [key, value] : node.data) attribute("data-" + key, value);
    }

    void write_input(const Node& node) {
        const bool text_area = is_text_area(node);
        start_tag(text_area ? "textarea" : "input", node);
        attribute("name", input_field_name(node));
        attribute("placeholder", node.text);
        // A textarea needs an end tag, while an input is a void element and ends with its start
        // tag. The node's text is the placeholder in both, never the content.
        out_ += text_area ? R"( style="font:inherit;resize:vertical"></textarea>)" : ">";
    }

    // Stands in for a picture or video that has no source. The role and label let a screen reader
    // announce the empty box as an image with the node's name.
    void write_placeholder(const Node& node) {
        start_tag("div", node, " qel-placeholder");
        attribute("role", "img");
        attribute("aria-label", node.name);
        out_ += "></div>";
    }

    void write_image(const Node& node) {
        if (is_placeholder(node)) {
            write_placeholder(node);
            return;
        }
        start_tag("img", node);
        attribute("src", node.src);
        attribute("alt", node.name);
        out_ += R"( loading="lazy" decoding="async">)";
    }

    void write_divider(const Node& node) {
        start_tag("hr", node);
        out_ += '>';
    }

    void write_slot(const Node& node) {
        start_tag("div", node);
        attribute("style", "padding:40px;text-align:center;color:#9ca3af;border:2px dashed #d1d5db");
        out_ += ">Each page's content goes here</div>";
    }

    void write_scene(const Node& node) {
        start_tag("canvas", node);
        // A canvas has no href of its own, so the link target travels in a data attribute, which
        // is left out when there is none.
        if (!node.href.empty()) attribute("data-href", page_file_link(node.href, links_));
        // The JSON is full of quotes, so it has to go through the escaping in `attribute`; written
        // raw, its first quote would end the value.
        attribute("data-qel3d", scene_config_json(page_, node));
        attribute("role", "img");
        attribute("aria-label", node.name);
        out_ += "></canvas>";
    }

    void write_video(const Node& node) {
        // The order of the tests matters: an address for which there is an embedded player must
        // not reach the video element, which expects a media file. Any other address that isn't
        // blank is played directly, and a blank one becomes a placeholder.
        if (const auto player = embed_video_url(node.src)) {
            start_tag("iframe", node);
            attribute("src", *player);
            attribute("title", node.name);
            out_ += R"( loading="lazy" referrerpolicy="strict-origin-when-cross-origin")";
            attribute("allow", player_permissions);
            out_ += R"( allowfullscreen style="border:0"></iframe>)";
        } else if (!is_blank(node.src)) {
            start_tag("video", node);
            attribute("src", node.src);
            out_ += R"( controls playsinline preload="metadata")";
            attribute("aria-label", node.name);
            out_ += "></video>";
        } else {
            write_placeholder(node);
        }
    }

    void write_container(const Node& node, std::size_t depth) {
        const auto tag = element_tag(node);
        start_tag(tag, node);
        if (tag == "a") {
            attribute("href", page_file_link(node.href, links_));
            // Without a target the new-tab attributes are dropped too. `noopener` keeps the opened
            // page from getting a handle on this one.
            if (node.new_tab && !node.href.empty()) out_ += R"( target="_blank" rel="noopener")";
        } else if (tag == "form") {
            // A form's action is always taken as written, whatever link style the rest of the page
            // uses.
            attribute("action", page_file_link(node.href, Links::AsWritten));
            out_ += is_query_form(node) ? R"( method="get" target="_blank")" : R"( method="post")";
        }
        out_ += '>';

        // Text without children stays on the tag's line, as in `<p>Hi</p>`, so no whitespace gets
        // into the content. With children, each part has its own line and the end tag is indented
        // to match the start tag.
        if (node.children.empty()) {
            append_escaped_html(out_, node.text);
        } else {
            out_ += '\n';
            // Only posted forms get the extra field. A query form sends its fields by GET, so the
            // field would show up in the address.
            if (tag == "form" && !is_query_form(node)) write_honeypot(depth + 1);
            write_content(node, depth + 1);
            indent(depth);
        }
        append(out_, "</", tag, ">");
    }

    // People never see this field, so an entry that fills it comes from a robot.
    void write_honeypot(std::size_t depth) {
        indent(depth);
        append(out_, R"(<input name="_hp" tabindex="-1" autocomplete="off" style="display:none">)", "\n");
    }

    // The node's own text comes first, then the children in their order, all at the depth passed
    // in.
    void write_content(const Node& node, std::size_t depth) {
        if (!node.text.empty()) {
            indent(depth);
            append_escaped_html(out_, node.text);
            out_ += '\n';
        }
        for (const auto& child : node.children) write(child, depth);
    }

    const Page& page_;
    Mark mark_;
    Links links_;
    std::string& out_;
};

}  // namespace

void write_node_html(const Page& page, std::string_view id, Mark mark, Links links, std::size_t depth,
                     std::string& out) {
    ElementWriter(page, mark, links, out).write(id, depth);
}

std::string body_html(const Page& page, Mark mark, Links links) {
    std::string html;
    write_node_html(page, page.root, mark, links, 0, html);
    return html;
}

std::string body_html_plain(const Page& page, Mark mark) {
    return body_html(page, mark, Links::AsWritten);
}

}  // namespace quenro
