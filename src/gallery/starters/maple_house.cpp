/*
 * Supplies the parts that Maple House starters have in common: the 3D model as a site asset, a
 * band with a booking form, and the visit pages worded for viewings.
 */
#include "gallery/starters/maple_house.h"

#include <string>
#include <string_view>

#include "building/glb.h"
#include "building/sample.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/forms.h"
#include "gallery/sections/walkthrough.h"
#include "gallery/starters/visit_pages.h"
#include "model/builder.h"
#include "site/assets.h"

namespace quenro::gallery {

void add_maple_house_asset(Site& site) {
    // The asset is stored without the scheme, so "asset:maple-house.glb" is kept under
    // "maple-house.glb". Calling this again replaces the entry.
    const std::string name(maple_house_model.substr(asset_scheme.size()));
    site.assets[name] = base64_encode("model/gltf-binary", building::building_to_glb(building::sample_building()));
}

void add_viewing_band(NodeBuilder root, const ViewingBand& band) {
    const auto section = add_section(root, "viewing section", "$surface", band.pad_y);
    const auto row = add_invitation(section, {.name = "viewing",
                                              .words = band.words,
                                              .row_gap = 48,
                                              .text_gap = 14,
                                              .title_size = band.title_size,
                                              .line_height = 0});

    // The card is added to the invitation's row, not to the section, which puts the form beside
    // the words. Fields go in before the button, so the button comes last.
    const auto form = add_form_card(row, "contact form", "$bg");
    add_fields(form, band.fields);
    add_send_button(form, "book", "Book a viewing");
}

void add_viewing_pages(Site& site, std::string_view title, std::string_view lead) {
    add_visit_pages(site, {.title = title,
                           .lead = lead,
                           .call_to_action = "Book a viewing",
                           .fields = {"Your name", "Email", "Phone", "When would suit you?"}});
}

}  // namespace quenro::gallery
