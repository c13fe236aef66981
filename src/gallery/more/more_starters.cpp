/*
 * Turns a starter's id into a finished site. Two constant tables pair ids with content defined
 * elsewhere, one table for each content type, and the lookup hands the first match to the builder
 * for that type. Nothing is built until an id matches, and an unknown id gives an empty optional.
 * Adding a starter means adding a row to the table of its content's type.
 */
#include "gallery/more/more_starters.h"

#include <optional>
#include <string_view>

#include "gallery/more/businesses.h"
#include "gallery/more/more_site.h"
#include "gallery/more/services_site.h"

namespace quenro::gallery {
namespace {

// A template because the two tables point at different content types, which go to different
// builders.
template <typename Content>
struct Business {
    std::string_view id;
    // Not owned, and dereferenced as soon as the id matches, so each row has to set it.
    const Content* content = nullptr;
};

constexpr Business<MoreSiteContent> whole_sites[] = {
    {.id = "band", .content = &businesses::band},
    {.id = "builder", .content = &businesses::builder},
    {.id = "charity", .content = &businesses::charity},
    {.id = "clinic", .content = &businesses::clinic},
    {.id = "courses", .content = &businesses::courses},
    {.id = "fitness", .content = &businesses::fitness},
    {.id = "hotel", .content = &businesses::hotel},
    {.id = "law", .content = &businesses::law},
    {.id = "photographer", .content = &businesses::photographer},
    {.id = "realestate", .content = &businesses::realestate},
    {.id = "resume", .content = &businesses::resume},
    {.id = "salon", .content = &businesses::salon},
    {.id = "school", .content = &businesses::school},
    {.id = "smarthome", .content = &businesses::smarthome},
    {.id = "wedding", .content = &businesses::wedding},
    {.id = "zh-beauty", .content = &businesses::zh_beauty},
    {.id = "zh-homestay", .content = &businesses::zh_homestay},
    {.id = "zh-smarthome", .content = &businesses::zh_smarthome},
    {.id = "zh-training", .content = &businesses::zh_training},
};

constexpr Business<ServiceTrade> service_trades[] = {
    {.id = "cleaning", .content = &businesses::cleaning}, {.id = "electrician", .content = &businesses::electrician},
    {.id = "hvac", .content = &businesses::hvac},         {.id = "landscaping", .content = &businesses::landscaping},
    {.id = "plumber", .content = &businesses::plumber},   {.id = "zh-repair", .content = &businesses::zh_repair},
};

}  // namespace

std::optional<Site> build_more_starter(std::string_view id) {
    // Ids are compared whole and case-sensitively. This table goes first, so an id in both would
    // give the whole site and hide the trade.
    for (const auto& business : whole_sites) {
        if (business.id == id) return build_more_site(*business.content);
    }
    for (const auto& business : service_trades) {
        if (business.id == id) return build_services_site(*business.content);
    }
    return std::nullopt;
}

}  // namespace quenro::gallery
