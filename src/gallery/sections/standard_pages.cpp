/*
 * Turns plain content structs into the four common inner pages. Each public function starts its
 * page with `inner_page`, hangs its sections under the root in reading order, and moves the page
 * into `finish_page` as the last step, so every node must be in place before that. Questions,
 * forms and stories write their content straight into the nodes, one group per entry. The list
 * page instead adds a single card with {{...}} markers, which stands for every item of its
 * collection.
 */
#include "gallery/sections/standard_pages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ideograph.h"
#include "base/text.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"
#include "model/builder.h"
#include "model/names.h"

namespace quenro::gallery {
namespace {

// Works in two steps: "Your name" becomes "your-name" and then "your name". Labels that slugify
// alike end up with the same input name.
std::string input_name(std::string_view label) {
    std::string name = slugify(label);
    std::ranges::replace(name, '-', ' ');
    return name;
}

// The markers name fields of the collection, so it must have "meta", "name" and "text", and
// "image" too when pictures are on.
void add_list_card(NodeBuilder grid, const ListPage& content) {
    const auto card = grid.add_box("list card").column(10).set_repeat(content.collection);
    if (!content.picture_height.empty()) {
        add_card_picture(card, "list picture", content.picture_height, 14).set_src("{{image}}");
    }
    add_accent_text(card, "list meta", "{{meta}}", 13, 700);
    add_card_title(card, "list title", "{{name}}", 20);
    add_muted_text(card, "list words", "{{text}}", 15).set_line_height(1.6F);
    // Tests whether there is a label, not whether it has words: an empty string still adds a
    // button.
    if (content.add_button) {
        add_cart_button(card, "list add", *content.add_button);
    }
}

// The number of facts is also the number of columns, so they all share one row: three facts give
// three columns. Callers must skip this for an empty list, which would ask for a grid of zero
// columns.
void add_facts_band(NodeBuilder root, const std::vector<Fact>& facts) {
    const auto section = add_section(root, "facts section", "$surface", 56);
    const auto grid = section.add_box("facts").grid(static_cast<std::uint32_t>(facts.size()), 24);
    for (const Fact& fact : facts) {
        const auto box = grid.add_box("fact").column(4).set_align("center");
        add_accent_text(box, "fact number", fact.number, 40, 800).set_text_align("center");
        add_muted_text(box, "fact label", fact.label, 15).set_text_align("center");
    }
}

}  // namespace

Page questions_section(const QuestionsPage& content) {
    Page page = inner_page(content.name, content.heading);

    const auto grid = add_section(root_node(page), "questions section", no_bg, 64).add_box("questions").grid(2, 20);
    for (const Question& entry : content.questions) {
        const auto card = grid.add_box("question card").column(10).set_padding(24).set_component("Question");
        card.set_radius(16).set_border(thin_border);
        add_card_title(card, "question", entry.question, 18);
        add_muted_text(card, "answer", entry.answer, 15).set_line_height(1.65F);
    }
    return finish_page(std::move(page));
}

Page form_section(const FormPage& content) {
    Page page = inner_page(content.name, content.heading);
    const auto section = add_section(root_node(page), "form section", no_bg, 72);
    const auto row = section.add_box("form row").row(56).set_align("start");

    const auto details = row.add_box("details").column(22).set_width("fill");
    for (const Passage& detail : content.details) {
        const auto box = details.add_box("detail").column(4);
        add_accent_text(box, "detail title", detail.title, 14, 700);
        box.add_text("detail text", detail.text).set_font_size(17).set_color("$ink").set_line_height(1.6F);
    }

    // Added after the details, so the form stands second in the row.
    const auto form = add_form_card(row, content.form, "$surface");
    for (const std::string_view label : content.fields) {
        // The label serves twice: reduced to a name by `input_name`, and unchanged as the label
        // itself.
        form.add_input(input_name(label), label);
    }
    add_send_button(form, "send", content.button);
    add_muted_text(form, "form note", "We answer within a day.", 13).set_text_align("center");
    return finish_page(std::move(page));
}

Page list_section(const ListPage& content) {
    Page page = inner_page(content.name, content.heading);
    const auto section = add_section(root_node(page), "list section", no_bg, 64);

    // Only the heading's title decides the language of the placeholder; the eyebrow and text are
    // not looked at.
    const std::string_view placeholder = has_ideograph(content.heading.title) ? "🔍 搜索…" : "🔍 Search…";
    // The search box and the card below must be given the same collection, or the box would not
    // search the cards shown.
    add_list_search(section, placeholder, content.collection);
    add_list_card(section.add_box("list grid").grid(content.columns, 24), content);
    return finish_page(std::move(page));
}

Page story_sections(const StoryPage& content) {
    Page page = inner_page(content.name, content.heading);
    const auto section = add_section(root_node(page), "story section", no_bg, 72);
    const auto story = section.add_box("story").row(56).set_align("start");
    add_card_picture(story, "story picture", "440px", 20).set_src(placeholder_picture("photo", content.colors));

    const auto words = story.add_box("story words").column(26).set_width("fill");
    for (const Passage& part : content.parts) {
        const auto box = words.add_box("story part").column(8);
        add_card_title(box, "story title", part.title, 22);
        add_muted_text(box, "story text", part.text, 17).set_line_height(1.7F);
    }

    // The band is a section of its own under the root, below the story. The check keeps
    // `add_facts_band` from being called with no facts.
    if (!content.facts.empty()) {
        add_facts_band(root_node(page), content.facts);
    }
    return finish_page(std::move(page));
}

}  // namespace quenro::gallery
