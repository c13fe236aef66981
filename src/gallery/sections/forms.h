#pragma once

// The pieces of a starter's forms. A box becomes a form by its name ("contact form"): see `starter_site`.

#include <string_view>
#include <vector>

#include "gallery/sections/content.h"
#include "model/builder.h"

namespace quenro::gallery {

struct FormField {
    std::string_view name;  // what the entry calls the value
    std::string_view placeholder;
};

inline constexpr FormField name_field{.name = "name", .placeholder = "Your name"};
inline constexpr FormField email_field{.name = "email", .placeholder = "you@example.com"};

// An empty rounded panel that shares a row with the words beside it.
NodeBuilder add_form_card(NodeBuilder parent, std::string_view name, std::string_view bg);

NodeBuilder add_field(NodeBuilder form, const FormField& field);
void add_fields(NodeBuilder form, const std::vector<FormField>& fields);

// The full-width button that ends a form card.
NodeBuilder add_send_button(NodeBuilder form, std::string_view name, std::string_view label);

// The button of a one-line form, as high as the input beside it.
NodeBuilder add_inline_button(NodeBuilder form, std::string_view name, std::string_view label);

struct NewsletterBand {
    std::string_view name;  // "subscribe" gives a "subscribe section" with a "subscribe form"
    Heading heading;
    std::string_view button;
};

// A band that asks for an e-mail address, which it posts as the form "newsletter".
void add_newsletter_band(NodeBuilder root, const NewsletterBand& band);

}  // namespace quenro::gallery
