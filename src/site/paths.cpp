#include "site/paths.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <fmt/format.h>

#include "model/names.h"

namespace quenro {
namespace {

constexpr std::string_view home_path = "/";
constexpr std::string_view index_path = "/index";

// The paths that a site's pages hold.
class TakenPaths {
public:
    explicit TakenPaths(std::span<const SitePage> pages) {
        for (const SitePage& page : pages) paths_.insert(page.path);
    }

    bool contains(std::string_view path) const { return paths_.contains(path); }

    // Gives up one holder's claim on a path that is taken.
    void release(std::string_view path) { paths_.erase(paths_.find(path)); }

    std::string claim(std::string_view wanted) {
        std::string path = "/" + slugify(wanted);
        if (contains(path) || (path == index_path && contains(home_path))) {
            path = numbered(path == home_path ? "/home" : path);
        }
        paths_.insert(path);
        return path;
    }

private:
    // A numbered path never comes free again, as a page moves only off a path that another holds too.
    // So the search can go on from where it last stopped.
    std::string numbered(const std::string& base) {
        std::size_t& number = next_numbers_.try_emplace(base, 2).first->second;
        std::string path;
        do {
            path = fmt::format("{}-{}", base, number++);
        } while (contains(path));
        return path;
    }

    std::multiset<std::string, std::less<>> paths_;
    std::map<std::string, std::size_t> next_numbers_;
};

}  // namespace

std::string unique_path(std::span<const SitePage> pages, std::string_view wanted, std::optional<std::size_t> left_out) {
    TakenPaths taken(pages);
    if (left_out && *left_out < pages.size()) taken.release(pages[*left_out].path);
    return taken.claim(wanted);
}

void make_paths_unique(std::span<SitePage> pages) {
    TakenPaths taken(pages);
    const auto settle = [&](SitePage& page) {
        taken.release(page.path);
        page.path = taken.claim(page.path);
    };
    std::ranges::for_each(pages, settle);

    // A later page may have come to "/" only after this one had its turn.
    const auto index_page = std::ranges::find(pages, index_path, &SitePage::path);
    if (index_page != pages.end()) settle(*index_page);
}

}  // namespace quenro
