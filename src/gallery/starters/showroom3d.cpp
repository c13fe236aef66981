/*
 * Turns a floor plan into points to click in a 3D house and builds a site around it. Rooms of the
 * sample building go through room_exhibits, which places each one in the model and looks up its
 * text in room_stories by name; add_walk hands the result to the scene. add_showroom3d_pages is a
 * second stage and expects the Site that build_showroom3d_site returned.
 */
#include "gallery/starters/showroom3d.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "building/sample.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/shell.h"
#include "gallery/sections/texts.h"
#include "gallery/sections/walkthrough.h"
#include "gallery/starters/maple_house.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

const ShellContent shell{
    .brand = "Maple House",
    .mark = "⌂",
    .nav = {{.label = "Walk through"}, {.label = "Details"}, {.label = "Viewings"}},
    .button = "Book a viewing",
    .footer_text = "© 2026 Northshore Homes",
    .footer_links = {"Brochure", "Floor plans", "Contact"},
};

struct RoomStory {
    std::string_view room;  // as the plan names it
    std::string_view title;
    std::string_view text;
};

// The room field has to equal the plan's name exactly, as the lookup compares whole strings:
// "Bath" is found, "bath" would not be.
constexpr RoomStory room_stories[] = {
    {.room = "Bedroom 1", .title = "Main bedroom", .text = "Fits a king bed; walk-in closet and its own window seat."},
    {.room = "Bedroom 2",
     .title = "Second bedroom",
     .text = "A child's room, guest room or study — quiet side of the house."},
    {.room = "Living room",
     .title = "Living room",
     .text = "28 m², south-facing, with a 5 m window onto the garden. Oak floors throughout."},
    {.room = "Kitchen", .title = "Kitchen", .text = "Quartz worktops, a pantry, and room for a table for six."},
    {.room = "Bath", .title = "Bathroom", .text = "Walk-in shower, heated floor, double basin."},
};

const ViewingBand viewing{
    .words = {.title = "Like what you see?", .text = "Come to the real one: the show home is open daily, 10 to 5."},
    .pad_y = 72,
    .title_size = 36,
    .fields = {name_field, email_field},
};

// The model is in metres with y upwards, so the plan's y runs along negative z.
std::vector<float> place_in_model(building::Point on_plan) {
    // A label at (4500, 3000) on the plan comes out as {4.5, 1.2, -3}: millimetres become metres,
    // the plan's y becomes a negative z, and the middle value is a fixed height.
    constexpr double millimetres_per_metre = 1000;
    constexpr float point_height = 1.2F;
    const building::Point metres = on_plan / millimetres_per_metre;
    return {static_cast<float>(metres.x), point_height, static_cast<float>(-metres.y)};
}

void add_walk(NodeBuilder root) {
    const auto intro = add_intro(
        root,
        {.eyebrow = "SHOW HOME · 3 BED · 148 m²", .title = "Step inside Maple House", .title_size = 38, .pad_y = 24});
    add_muted_text(intro, "how", "Drag to look around · click the floor to walk · click a glowing ring for the room",
                   14);

    // Has to stay alive during the room_exhibits call, which reads the rooms through a span. Only
    // the first floor's rooms get points, and front() needs the building to have at least one
    // floor.
    const building::Building house = building::sample_building();
    add_scene(root, "house", maple_house_model, "fill", "78vh")
        .set_bg("linear-gradient(180deg, #dfeaf3 0%, #f7f3ea 100%)")
        .set_scene({.color = "#3f6b4f",
                    .walk = true,
                    .exhibits = room_exhibits(house.floors.front().rooms),
                    .start = {0.9F, -7.3F, 1.5708F}});
}

}  // namespace

std::vector<Exhibit> room_exhibits(std::span<const building::Room> rooms) {
    std::vector<Exhibit> exhibits;
    for (const building::Room& room : rooms) {
        // Starts from the plan's name, so a room without a story is still a point with a title; a
        // match below replaces the title and adds the text.
        Exhibit point{.kind = "point", .title = room.name, .at = place_in_model(room.label_point)};
        const auto* story = std::ranges::find(room_stories, room.name, &RoomStory::room);
        if (story != std::ranges::end(room_stories)) {
            point.title = story->title;
            point.text = story->text;
        }
        exhibits.push_back(std::move(point));
    }
    return exhibits;
}

Site build_showroom3d_site() {
    Page home = band_page("Walk through");
    const auto root = root_node(home);
    add_walk(root);
    add_viewing_band(root, viewing);

    Site site = site_shell("Maple House — Show home", maple_house_theme, shell);
    // The scene on the home page only refers to the model through maple_house_model; the asset
    // itself is added to the site here.
    add_maple_house_asset(site);
    append_page(site, "/", std::move(home));
    return site;
}

void add_showroom3d_pages(Site& site) {
    add_viewing_pages(site, "A home to walk through before you move in",
                      "Every room as it will be, furnished, at every time of day.");
}

}  // namespace quenro::gallery
