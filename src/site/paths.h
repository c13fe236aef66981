#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "site/site_page.h"

namespace quenro {

// "/" + the slug of `wanted`, numbered from "-2" when a page other than `left_out` has it; a second "/" becomes
// "/home-2". "/" and "/index" are published as the same file, so "/index" is taken while a page is at "/".
std::string unique_path(std::span<const SitePage> pages, std::string_view wanted,
                        std::optional<std::size_t> left_out = std::nullopt);

// Gives each page in turn its `unique_path`, so of two pages with one path it is the earlier that moves.
void make_paths_unique(std::span<SitePage> pages);

}  // namespace quenro
