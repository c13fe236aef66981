/*
 * Checks the form of names and addresses by their text alone: nothing is looked up and no state is
 * kept. A name that passes `check_site_name` also passes `valid_id`, being shorter and of fewer
 * kinds of characters.
 */
#include "app/names.h"

#include <algorithm>

#include "base/text.h"

namespace quenro {
namespace {

constexpr size_t longest_id = 64;
constexpr size_t shortest_site_name = 3;
constexpr size_t longest_site_name = 30;
constexpr size_t longest_email = 200;

constexpr std::string_view reserved_names[] = {"api",  "www",   "qel",   "site",  "root",   "help",
                                               "mail", "admin", "sites", "login", "quenro", "support"};

}  // namespace

bool valid_id(std::string_view text) {
    return !text.empty() && text.size() <= longest_id &&
           std::ranges::all_of(text, [](char c) { return is_ascii_alphanumeric(c) || c == '-'; });
}

Result<void> check_site_name(std::string_view name) {
    // The length comes first, as `front` needs a name that isn't empty.
    if (name.size() < shortest_site_name || name.size() > longest_site_name || !is_ascii_lower(name.front()) ||
        !std::ranges::all_of(name, [](char c) { return is_ascii_lower(c) || is_ascii_digit(c); })) {
        return fail(
            "A name of 3 to 30 small letters and digits, starting with a letter (it becomes your site's address).");
    }
    if (is_one_of(name, reserved_names)) return fail("That name is kept for Quenro itself; choose another.");
    return {};
}

bool looks_like_email(std::string_view text) {
    // Only this view is trimmed: a caller that keeps the address still has its white space.
    text = trim(text);
    if (text.size() > longest_email || std::ranges::any_of(Chars(text), is_white_space)) return false;

    const auto parts = split_first(text, "@");
    if (!parts || parts->before.empty()) return false;
    const auto domain = parts->after;
    return domain.contains('.') && !domain.contains('@') && !domain.starts_with('.') && !domain.ends_with('.');
}

bool is_web_address(std::string_view text) {
    return text.starts_with("https://") || text.starts_with("http://");
}

bool is_editor_path(std::string_view path) {
    if (const auto below_sites = strip_prefix(path, "/sites/")) {
        // "/sites/anna/app" becomes "/app", while "/sites/anna/x/app" becomes "/x/app" and is no
        // match.
        path = below_sites->substr(before_any(*below_sites, "/").size());
    }
    return path == "/app" || path == "/admin.html";
}

}  // namespace quenro
