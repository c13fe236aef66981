/*
 * Builds a site around a 3D exhibition hall that visitors walk through, followed by a short text
 * with a visit form. The exhibits function supplies the works, and add_hall hands them to a room
 * scene under the intro. build_gallery3d_site fills the home page, then creates the shell,
 * registers the house model's asset and files the page under "/". add_gallery3d_pages extends that
 * site later, from the wording kept in one constant.
 */
#include "gallery/starters/gallery3d.h"

#include <string>
#include <utility>
#include <vector>

#include "gallery/sections/bands.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/tints.h"
#include "gallery/sections/walkthrough.h"
#include "gallery/starters/maple_house.h"
#include "gallery/starters/visit_pages.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Applies to the page around the hall. The wall and floor colours of the room itself are set
// separately in add_hall.
constexpr Theme theme{
    .bg = "#f7f5f1",
    .surface = "#ece8e1",
    .ink = "#1c1a17",
    .muted = "#6e6860",
    .line = "#ddd7cd",
    .primary = "#b4532a",
    .on_primary = "#ffffff",
    .soft = "#f3e3d7",
    .font = "Manrope",
    .heading_font = "Playfair Display",
};

const ShellContent shell{
    .brand = "Lumen Gallery",
    .mark = "▣",
    .nav = {{.label = "Exhibition"}, {.label = "Artists"}, {.label = "Visit"}},
    .button = "Book a visit",
    .footer_text = "© 2026 Lumen Gallery · 12 Lantern Yard · Open Wed–Sun 11–6",
    .footer_links = {"Instagram", "Newsletter", "Press"},
};

constexpr Passage about{
    .title = "About the exhibition",
    .text =
        "Light & Land brings together eight painters and photographers who spent a year outdoors, chasing the same "
        "question: what does a place look like before anyone describes it?",
};

// Has to stay below shell, since it reads shell.button: objects at namespace scope in one file are
// initialised from top to bottom. Sharing the string keeps the call to action the same as the
// header button, "Book a visit".
const VisitPages visit{
    .title = "A gallery you can visit from anywhere",
    .lead = "New work by living artists, hung in rooms you can walk through on any screen.",
    .call_to_action = shell.button,
    .fields = {"Your name", "Email", "Date", "How many people?"},
};

// Filled in by hand, because the picture_exhibit and object_exhibit helpers used for the other
// works don't cover the "model" kind. Its media is a std::string copy of maple_house_model, the
// model whose asset build_gallery3d_site adds to the site.
Exhibit house_model() {
    return {
        .kind = "model",
        .room = "Architecture",
        .title = "Maple House (model)",
        .text = "A three-bedroom house, built in 3D straight from its floor plan by Qel3D. Walk round it.",
        .media = std::string(maple_house_model),
        .link = "#",
        .link_text = "See the plans",
    };
}

// The viewer makes the rooms from the exhibits' room names, and places the exhibits in this order.
std::vector<Exhibit> exhibits() {
    // Gives 14 works in four rooms: 4 in Light, 5 in Land, 3 in Sculpture court and 2 in
    // Architecture. The room is plain text repeated on each entry, so a spelling that differs by
    // one letter names another room. Pictures take a style and a set of three colours, objects a
    // shape and a single colour. The house comes just before the ground-floor plan because the
    // plan's text speaks of "the model above".
    return {
        picture_exhibit(
            {.room = "Light",
             .title = "Morning, Lake Louise",
             .text = "Oil on linen, 2024. The first light on the water, painted on the shore in under an hour."},
            "photo", {"#bae6fd", "#fde68a", "#0369a1"}),
        picture_exhibit({.room = "Light",
                         .title = "Composition in Ochre",
                         .text = "Acrylic, 2025. Warm fields of colour that shift as you walk past."},
                        "abstract", {"#fed7aa", "#fb923c", "#9a3412"}),
        picture_exhibit({.room = "Light",
                         .title = "Blue Study No. 4",
                         .text = "Ink and wash, 2025. One of twelve studies of the same blue."},
                        "abstract", {"#c7d2fe", "#818cf8", "#312e81"}),
        picture_exhibit({.room = "Light",
                         .title = "Sunfall",
                         .text = "Acrylic, 2025. The largest work in the show, 2 m across in real life."},
                        "abstract", {"#fde68a", "#f59e0b", "#92400e"}),
        picture_exhibit({.room = "Land",
                         .title = "Evening Fields",
                         .text = "Oil on canvas, 2023. Late summer, the hour before the light goes."},
                        "photo", {"#fecaca", "#fdba74", "#7c2d12"}),
        picture_exhibit({.room = "Land",
                         .title = "Northern Ridge",
                         .text = "Photograph, 2024. Taken at dawn after a three-hour climb."},
                        "photo", {"#d1fae5", "#a7f3d0", "#065f46"}),
        picture_exhibit({.room = "Land",
                         .title = "Garden, Remembered",
                         .text = "Mixed media, 2025. Pressed flowers under layers of glaze."},
                        "abstract", tints::pink),
        picture_exhibit({.room = "Land",
                         .title = "Harbour in Fog",
                         .text = "Oil on board, 2022. The ferry horn is almost audible."},
                        "photo", {"#e5e7eb", "#cbd5e1", "#334155"}),
        object_exhibit({.room = "Land",
                        .title = "Field Vessel",
                        .text = "Wood-fired clay, 2025. The ash glaze ran where the fire was hottest."},
                       "vase", "#9a3412"),
        object_exhibit({.room = "Sculpture court",
                        .title = "Drift",
                        .text = "Glazed stoneware, 2025. Turned and carved by hand over three weeks."},
                       "blob", "#c2410c"),
        object_exhibit({.room = "Sculpture court",
                        .title = "Knot",
                        .text = "Cast bronze, 2024. One continuous line, folded through itself."},
                       "knot", "#a16207"),
        object_exhibit({.room = "Sculpture court",
                        .title = "Facet",
                        .text = "Polished steel, 2025. Twenty faces, each catching a different window."},
                       "gem", "#64748b"),
        house_model(),
        picture_exhibit({.room = "Architecture",
                         .title = "Plan, Ground Floor",
                         .text = "Drawing, 2025. The plan the model above was built from."},
                        "ui", tints::lavender),
    };
}

void add_hall(NodeBuilder root) {
    const auto intro = add_intro(
        root, {.eyebrow = "NOW SHOWING · UNTIL 14 MARCH", .title = "Light & Land", .title_name = "exhibition title"});
    // Tells visitors the controls, so it has to be kept in line with the walk setting of the scene
    // below.
    add_muted_text(intro, "how", "Drag to look around · click the floor to walk · click a work to read about it", 14);

    // At 78vh the hall takes 78% of the window height, which leaves 22% for whatever is above or
    // below it. The exhibit list is built anew for this call and has no other user.
    add_scene(root, "gallery", "room:gallery", "fill", "78vh")
        .set_scene({.walk = true, .exhibits = exhibits(), .wall = "#f4f1ec", .floor = "#9a7552"});
}

void add_about(NodeBuilder root) {
    // The section holds the invitation, and add_invitation returns the row that also receives the
    // form card, so text and form belong to one row.
    const auto row = add_invitation(add_section(root, "about section", no_bg, 80), {.name = "about", .words = about});

    const auto form = add_form_card(row, "contact form", "$surface");
    add_card_title(form, "visit title", "Visit in person", 22);
    // Two ready-made fields and one defined on the spot. The "date" field takes a free answer to
    // "Which day?", and its name is what tells it apart from the others in this form.
    add_fields(form, {name_field, email_field, {.name = "date", .placeholder = "Which day?"}});
    add_send_button(form, "book", "Book a visit");
}

}  // namespace

Site build_gallery3d_site() {
    // The page is complete before the site exists. The two calls that follow set the order on
    // screen: hall first, then the text and form.
    Page home = band_page("Exhibition");
    const auto root = root_node(home);
    add_hall(root);
    add_about(root);

    Site site = site_shell(shell.brand, theme, shell);
    // Needed because one of the exhibits shows the house model; if that exhibit is dropped from
    // the list, this call has no other use on the home page.
    add_maple_house_asset(site);
    // Comes last, since the move empties home and leaves root pointing at nothing usable.
    append_page(site, "/", std::move(home));
    return site;
}

void add_gallery3d_pages(Site& site) {
    // All wording comes from visit, so a change of text for these pages is made there and not
    // here.
    add_visit_pages(site, visit);
}

}  // namespace quenro::gallery
