/*
 * Works out where an account's site is published, as "owner/name", and which addresses already
 * belong to a project. The markers in the site folders decide who holds an address; a document's
 * own `publish` is believed only when a marker agrees. A new address is built from the best name
 * available and then numbered until it is free.
 */
#include "features/projects/address.h"

#include <utility>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/text.h"
#include "features/projects/site_folder.h"
#include "features/projects/sites_index.h"
#include "model/names.h"

namespace quenro::projects {
namespace {

constexpr size_t longest_base_name = 40;
constexpr size_t id_chars_in_name = 6;

// Anna's "Anna Bakery" becomes "bakery", since the address names her already.
std::string name_from_title(std::string_view owner, std::string_view title) {
    // Apostrophes go first, so that "Joe's" stays one word in the slug.
    const auto slug = slugify(filter_chars(title, [](char32_t c) { return c != U'\'' && c != U'’'; }));
    return std::string(strip_prefix(slug, fmt::format("{}-", owner)).value_or(slug));
}

// Tries the name kept in `publish`, then the title, each cut to 40 characters before it is
// checked. A reserved name gets a suffix, as "app" becomes "app-2". If neither is valid, an id of
// "k3x9q2ab" gives "site-k3x9q2".
std::string base_name(std::string_view owner, std::string_view site_id, const Site& site) {
    for (const auto& candidate : {to_lower(last_part(site.publish)), name_from_title(owner, site.name)}) {
        const std::string name(first_chars(candidate, longest_base_name));
        if (valid_id(name)) return is_reserved_name(name) ? name + "-2" : name;
    }
    return fmt::format("site-{}", first_chars(site_id, id_chars_in_name));
}

}  // namespace

std::string owner_part(std::string_view account_name) {
    // "Anna-Lee" becomes "annalee": lowered first, then stripped of all but ASCII letters and
    // digits.
    return filter_chars(to_lower(account_name), is_ascii_alphanumeric);
}

bool is_address_of(std::string_view account_name, std::string_view address) {
    const auto parts = split_first(address, "/");
    return parts && parts->before == owner_part(account_name) && valid_id(parts->after);
}

std::string_view last_part(std::string_view address) {
    const auto parts = split_last(address, "/");
    return parts ? parts->after : address;
}

bool is_reserved_name(std::string_view name) {
    return is_one_of(name, {"app", "index", "images", "qel3d"});
}

std::string choose_address(const AppState& state, std::string_view account_name, std::string_view site_id,
                           const Site& site) {
    // A published site keeps its address even when its title changes, so links to it go on
    // working.
    if (is_address_of(account_name, site.publish) && is_published_at(state, site_id, site.publish)) return site.publish;

    const auto owner = owner_part(account_name);
    const auto is_taken = [&](std::string_view address) {
        const auto marker = read_site_marker(state, address);
        // An address marked with this project's own id counts as free, so the project can take it
        // again.
        return marker && *marker != site_id;
    };

    const auto wanted = fmt::format("{}/{}", owner, base_name(owner, site_id, site));
    auto address = wanted;
    // Numbers are added to the wanted address, not to the last one tried: "anna/bakery",
    // "anna/bakery-2", "anna/bakery-3".
    for (int number = 2; is_taken(address); ++number) address = fmt::format("{}-{}", wanted, number);
    return address;
}

std::vector<std::string> marked_addresses(const AppState& state, std::string_view account_name,
                                          std::string_view site_id) {
    const auto owner = owner_part(account_name);
    std::vector<std::string> addresses;
    for (const auto& folder : list_site_folders(designer_sites_dir(state.settings, owner))) {
        auto address = fmt::format("{}/{}", owner, folder.filename().native());
        if (is_published_at(state, site_id, address)) addresses.push_back(std::move(address));
    }
    return addresses;
}

}  // namespace quenro::projects
