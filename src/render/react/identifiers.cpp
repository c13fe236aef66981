/*
 * Turns the designer's titles and names into distinct JavaScript identifiers for props and pages.
 * Each function derives a base name and passes it through a `UniqueNames` of its own, so names are
 * distinct within one call but not across calls. Input order matters: the first to ask for a name
 * gets it unnumbered.
 */
#include "render/react/identifiers.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "model/names.h"

namespace quenro {
namespace {

// The props that React keeps for itself, and what a JavaScript module may not call a parameter.
constexpr auto reserved_words = std::to_array<std::string_view>(
    {"key",    "ref",        "children",  "arguments", "await",  "break",    "case",    "catch",      "class",
     "const",  "continue",   "debugger",  "default",   "delete", "do",       "else",    "enum",       "eval",
     "export", "extends",    "false",     "finally",   "for",    "function", "if",      "implements", "import",
     "in",     "instanceof", "interface", "let",       "new",    "null",     "package", "private",    "protected",
     "public", "return",     "static",    "super",     "switch", "this",     "throw",   "true",       "try",
     "typeof", "var",        "void",      "while",     "with",   "yield"});

class UniqueNames {
public:
    // `wanted` itself while it is free, then numbered from 2.
    std::string take(const std::string& wanted) {
        // The count starts at zero and is kept between calls, so a repeated name goes on from its
        // last number. If `a2` is taken first, then `a` twice, the results are `a2`, `a` and `a3`:
        // the loop skips the number already in use.
        auto& count = counts_[wanted];
        while (true) {
            auto name = ++count == 1 ? wanted : wanted + std::to_string(count);
            if (taken_.insert(name).second) return name;
        }
    }

private:
    std::unordered_map<std::string, std::size_t> counts_;
    std::unordered_set<std::string> taken_;
};

std::string prop_base(const Node& node) {
    auto base = prop_identifier(node.name.empty() ? "text" : node.name);
    if (node.kind == Kind::Image) base += "Src";
    // Checked after the picture suffix, so a picture with the base `class` is already `classSrc`
    // and passes, while a text becomes `classText`.
    if (is_one_of(base, reserved_words)) base += "Text";
    return base;
}

std::string page_base(const SitePage& page) {
    // "Part" is how a title comes out that has no letter to begin with.
    auto base = component_name(page.title);
    if (!base.starts_with("Part")) return base;
    // The path replaces an unusable title, but the root path has no letter either and gets a fixed
    // name.
    return page.path == "/" ? "Home" : component_name(page.path);
}

}  // namespace

std::string prop_identifier(std::string_view name) {
    auto identifier = component_name(name);
    // Needs a name of at least one character, as `front` on an empty string is undefined.
    identifier.front() = ascii_lower(identifier.front());
    return identifier;
}

std::vector<std::string> prop_names(std::span<const Node* const> nodes) {
    UniqueNames unique;
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(unique.take(prop_base(*node)));
    return names;
}

std::vector<std::string> page_names(std::span<const SitePage> pages) {
    UniqueNames unique;
    // Takes the name before any page can, so a page with the base `Layout` becomes `LayoutPage2`.
    unique.take("LayoutPage");

    std::vector<std::string> names;
    // The suffix goes on before the numbering, which puts the number last.
    for (const auto& page : pages) names.push_back(unique.take(page_base(page) + "Page"));
    return names;
}

}  // namespace quenro
