/*
 * Turns a site that has a shell into a small studio's site, using one fixed set of texts. The
 * tables hold the content, and add_work_pages feeds them to the shared section builders: first the
 * collection, then the list, story and form pages, and last the links. The paths given to
 * append_page and those in the link table are separate literals and have to stay the same.
 */
#include "gallery/starters/work_pages.h"

#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/collections.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/standard_pages.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery {
namespace {

// Rows run from the newest work, 2026, to the oldest, 2023. The year is part of the meta text and
// nothing here sorts by it, so a new work has to be put in its place by hand.
const std::vector<ItemRow> works = {
    {.name = "Northwind rebrand",
     .meta = "BRAND · 2026",
     .colors = tints::blue,
     .text = "A new name, mark and voice for a sailing school with forty years of history."},
    {.name = "Harbour Coffee",
     .meta = "PACKAGING · 2025",
     .colors = tints::amber,
     .text = "Bags, cups and a shopfront for a roaster who had outgrown the rubber stamp."},
    {.name = "Field Notes app",
     .meta = "PRODUCT · 2025",
     .colors = tints::green,
     .text = "A notebook for biologists that works in the rain, in gloves and without a signal."},
    {.name = "City of Trees",
     .meta = "WEBSITE · 2024",
     .colors = tints::emerald,
     .text = "A map of every street tree in town, and a way to adopt the one outside your door."},
    {.name = "Atlas type family",
     .meta = "TYPE · 2024",
     .colors = tints::violet,
     .text = "Eight weights drawn for maps and signs, legible from across the platform."},
    {.name = "Moss & Stone",
     .meta = "INTERIOR · 2023",
     .colors = tints::pink,
     .text = "Signs, shelves and labels for a plant shop in a former bank."},
};

// The collection field is a key rather than a caption: add_work_pages also names the collection
// from it, so the page and its data can't drift apart when the name changes.
constexpr ListPage work{
    .name = "Work",
    .heading = {.eyebrow = "SELECTED WORK",
                .title = "Things we've made",
                .text = "Brands, products and places, for people we liked working with."},
    .collection = "works",
    .picture_height = "240px",
};

const StoryPage about{
    .name = "About",
    .heading = {.eyebrow = "ABOUT",
                .title = "A small studio that does a few things well",
                .text = "We are designers, writers and developers who like hard problems and clear answers."},
    .parts =
        {
            {.title = "How we work",
             .text = "The people you meet on the first day do the work, and you see it every week."},
            {.title = "What we care about",
             .text = "Plain words, honest materials, and things that still look right in ten years."},
            {.title = "Who we work with",
             .text = "Founders, museums and family firms: anyone who cares how a thing is made."},
        },
    .facts = {{"11", "years"}, {"140", "projects"}, {"9", "people"}},
    .colors = tints::blue,
};

// Fields are plain labels. Wording such as "(optional)" is part of the label and sets no rule for
// the form.
const FormPage contact{
    .name = "Contact",
    .heading = {.eyebrow = "CONTACT",
                .title = "Start a project",
                .text = "Tell us a little about it: we reply within a day with a few questions and a time to talk."},
    .form = "contact form",
    .fields = {"Your name", "Email", "Company (optional)", "Budget (roughly)", "What are you making?"},
    .button = "Send",
    .details =
        {
            {.title = "EMAIL", .text = "hello@studio.example"},
            {.title = "PHONE", .text = "(604) 555-0127"},
            {.title = "STUDIO", .text = "Open Tue–Thu by appointment"},
        },
};

// Matches go by label, and the table allows for different headers: "About" and "Studio" both end
// as About at /about. "Services" leads to the home page, because no services page is appended
// here. A header label that is missing from this table has no row to give it an address.
const std::vector<RelabelRow> links = {
    {.match = "Work", .text = "Work", .href = "/work"},
    {.match = "About", .text = "About", .href = "/about"},
    {.match = "Studio", .text = "About", .href = "/about"},
    {.match = "Services", .text = "Services", .href = "/"},
    {.match = "Contact", .text = "Contact", .href = "/contact"},
    {.match = "Start a project", .text = "Start a project", .href = "/contact"},
};

}  // namespace

void add_work_pages(Site& site) {
    // The list page refers to its collection by name, so the two are added together. Relabelling
    // comes last, when the pages behind the new addresses are in place.
    site.collections.push_back(item_collection(work.collection, "Work", works, "photo"));
    append_page(site, "/work", list_section(work));
    append_page(site, "/about", story_sections(about));
    append_page(site, "/contact", form_section(contact));
    relabel_links(site, links);
}

}  // namespace quenro::gallery
