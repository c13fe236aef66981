#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/page.h"
#include "render/site_file.h"
#include "site/site.h"

namespace quenro {

// A page of exactly these nodes; the first is its root.
inline Page page_of(const std::vector<Node>& nodes) {
    Page page = {.name = "Home", .root = nodes.front().id};
    for (const auto& node : nodes) page.nodes.emplace(node.id, node);
    return page;
}

// An English site with a bare layout and this page at "/".
inline Site site_of(Page page) {
    return {
        .name = "Corner Bakery",
        .layout = page_of({{.id = "s1", .children = {"s2"}}, {.id = "s2", .kind = Kind::Slot}}),
        .pages = {{.title = "Home", .path = "/", .page = std::move(page)}},
        .lang = "en",
    };
}

inline std::vector<std::string> paths_of(std::span<const SiteFile> files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.path);
    return paths;
}

inline std::string file_at(std::span<const SiteFile> files, std::string_view path) {
    const auto file = std::ranges::find(files, path, &SiteFile::path);
    if (file == files.end()) throw std::runtime_error("no file " + std::string(path));
    return file->bytes;
}

}  // namespace quenro
