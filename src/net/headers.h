#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenro {

struct Header {
    std::string name;
    std::string value;

    bool operator==(const Header&) const = default;
};

// The header fields of an HTTP message, in order and with duplicates kept. Names are stored in lower case and may be
// asked for in any case. The views given out last until the next change.
class Headers {
public:
    Headers() = default;
    Headers(std::initializer_list<Header> fields);

    void add(std::string_view name, std::string value);
    // Replaces every field of that name.
    void set(std::string_view name, std::string value);
    void remove(std::string_view name);

    bool contains(std::string_view name) const { return get(name).has_value(); }
    // The first field of that name.
    std::optional<std::string_view> get(std::string_view name) const;
    // The first field of that name, provided that it `is_visible_ascii`.
    std::optional<std::string_view> get_visible(std::string_view name) const;
    std::vector<std::string_view> get_all(std::string_view name) const;
    size_t count(std::string_view name) const;

    // False when a name isn't an HTTP token or a value holds a control character other than the tab. Such fields
    // could smuggle in others, so neither the server nor the client sends them.
    bool can_be_sent() const;

    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }

private:
    std::vector<Header> fields_;
};

// True for a text made only of the characters 32 to 126 and tabs.
bool is_visible_ascii(std::string_view text);

}  // namespace quenro
