/*
 * Adds an About page and a Contact page to an existing site and leads its header to them. The
 * passages and contact details are fixed here, while the titles, lead, form fields and button
 * label come from the caller's content. Both pages are appended first; then the navigation labels
 * are read from the layout and handed to relabel_links as the texts to match.
 */
#include "gallery/starters/visit_pages.h"

#include <string>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery {
namespace {

const std::vector<Passage> story = {
    {.title = "The idea", .text = "Start from how it will be used, then make every detail serve that."},
    {.title = "The making", .text = "Small batches, careful checks, and people you can talk to."},
    {.title = "Visit us", .text = "See it in person, or walk through it here at any time."},
};

const std::vector<Passage> contact_details = {
    {.title = "EMAIL", .text = "hello@example.com"},
    {.title = "PHONE", .text = "(604) 555-0163"},
};

// Copies, because relabelling rewrites the nodes' own texts.
std::vector<std::string> nav_labels(const Page& layout) {
    std::vector<std::string> labels;
    // Labels are gathered in the order of subtree_ids from the layout's root, and add_visit_pages
    // depends on that order when it takes the first and the last.
    for (const std::string& id : subtree_ids(layout, layout.root)) {
        const Node& node = layout.nodes.at(id);
        if (node.name == nav_link_name) labels.push_back(node.text);
    }
    return labels;
}

}  // namespace

void add_visit_pages(Site& site, const VisitPages& content) {
    const StoryPage about{
        .name = "About",
        .heading = {.eyebrow = "ABOUT", .title = content.title, .text = content.lead},
        .parts = story,
        .colors = tints::blue,
    };
    const FormPage contact{
        .name = "Contact",
        .heading = {.eyebrow = "CONTACT",
                    .title = content.call_to_action,
                    .text = "Leave your details and we'll be in touch within a day."},
        .form = "booking form",
        .fields = content.fields,
        .button = content.call_to_action,
        .details = contact_details,
    };
    append_page(site, "/about", story_sections(about));
    append_page(site, "/contact", form_section(contact));

    const std::vector<std::string> labels = nav_labels(site.layout);
    // With labels A, B and C, A becomes About, C becomes Contact and B has no row. A single label
    // would be matched by both rows, and front() and back() are undefined on an empty list. The
    // call to action keeps its wording and only gains an address.
    relabel_links(site, {
                            {.match = labels.front(), .text = "About", .href = "/about"},
                            {.match = labels.back(), .text = "Contact", .href = "/contact"},
                            {.match = content.call_to_action, .text = content.call_to_action, .href = "/contact"},
                        });
}

}  // namespace quenro::gallery
