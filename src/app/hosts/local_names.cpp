#include "app/hosts/local_names.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ranges>
#include <string>

#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "net/address.h"

namespace quenro {
namespace {

// Each with every name below it.
constexpr std::string_view local_suffixes[] = {
    "localhost",
    "local",
    "lan",
    "home",
    "home.arpa",
    "internal",
    "localdomain",
    "intranet",
    "corp",
    "private",
    // What home routers answer for themselves.
    "fritz.box",
    "fritz.nas",
    "easy.box",
    "speedport.ip",
};

bool is_at_or_below(std::string_view domain, std::string_view suffix) {
    const auto above = strip_suffix(domain, suffix);
    return above && (above->empty() || above->ends_with('.'));
}

bool is_host_name(std::string_view domain) {
    std::array<char, HOST_NAME_MAX + 1> name{};
    if (gethostname(name.data(), name.size()) != 0) return false;
    const auto machine = ascii_lower(trim_end(name.data(), "."));
    return !machine.empty() && (domain == machine || domain == machine + ".local");
}

}  // namespace

bool is_local_name(std::string_view domain) {
    return std::ranges::any_of(local_suffixes, [&](std::string_view suffix) { return is_at_or_below(domain, suffix); });
}

bool gives_loopback_address(std::string_view hosts, std::string_view domain) {
    return std::ranges::any_of(split_lines(hosts), [&](std::string_view line) {
        const auto words = split_words(before_any(line, "#"));
        return words.size() > 1 && is_loopback_address(words[0]) &&
               std::ranges::any_of(words | std::views::drop(1),
                                   [&](std::string_view name) { return ascii_lower(trim_end(name, ".")) == domain; });
    });
}

bool is_machines_name(std::string_view domain) {
    if (is_host_name(domain)) return true;
    const auto hosts = read_file("/etc/hosts");
    return hosts && gives_loopback_address(*hosts, domain);
}

}  // namespace quenro
