#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quenro::gallery {

// A starter as people and the AI assistant see it when they choose one.
struct TemplateInfo {
    std::string_view id;  // the key that `starter_site` takes
    std::string_view name;
    std::string_view description;
    std::string_view category;
    std::uint64_t pages = 0;
};

// Every starter on offer, in display order. Starters of one category stand together.
extern const std::span<const TemplateInfo> template_list;

}  // namespace quenro::gallery
