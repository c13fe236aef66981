#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rare.h"
#include "model/scene.h"
#include "model/style.h"
#include "model/text_map.h"

namespace quenro {

enum class Kind : std::uint8_t { Box, Text, Heading, Button, Input, Image, Icon, Link, Divider, Slot, Scene, Video };

// In the order of `Kind`.
inline constexpr std::array<std::string_view, 12> kind_names = {
    "box", "text", "heading", "button", "input", "image", "icon", "link", "divider", "slot", "scene", "video",
};

constexpr std::string_view kind_name(Kind kind) {
    return kind_names[std::to_underlying(kind)];
}

// The kind with exactly this name; case matters.
constexpr std::optional<Kind> kind_from_str(std::string_view name) {
    for (std::size_t index = 0; index < kind_names.size(); ++index) {
        if (kind_names[index] == name) {
            return static_cast<Kind>(index);
        }
    }
    return std::nullopt;
}

// One element of a page.
struct Node {
    std::string id;  // equal to the node's key in its page
    Kind kind = Kind::Box;
    std::string name;  // the designer's label
    std::string text;  // also an input's placeholder and an icon's symbol
    std::string src;   // an image's or video's address; a scene's shape or model
    std::string href;
    bool new_tab = false;
    std::uint8_t level = 0;  // of a heading
    std::string component;   // the React export makes a component of this name from the node
    Layout layout;
    Style style;
    std::vector<std::string> children;  // ids, in display order
    Rare<Hover> hover;
    Rare<Over> tablet;
    Rare<Over> phone;
    std::string animate;  // how the node comes into view
    std::string form;     // the inputs inside are sent as one entry of the form of this name
    TextMap i18n;         // `text` by language code
    Rare<Scene3d> scene;
    std::string repeat;   // id of the collection over whose items the node is repeated
    bool cart = false;    // an add-to-cart button for the item it is repeated with
    bool detail = false;  // hidden until its item's detail view is opened
    std::string filter;   // on an input: id of the collection whose items it narrows down
    std::string like;     // output only: id of the node this is a copy of, whose style rules it shares
    TextMap data;         // output only: becomes the element's data- attributes

    bool operator==(const Node&) const = default;
};

}  // namespace quenro
