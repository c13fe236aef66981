/*
 * Finds a starter by its id in a constant table and builds its site in up to three steps: `build`
 * makes the site, `finish` adds inner pages where a row has one, and shops get their legal pages
 * last. Ids that are not in the table are passed on to `build_more_starter`, whose answer is
 * returned as it is.
 */
#include "gallery/selector.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gallery/marketing/marketing_site.h"
#include "gallery/more/more_starters.h"
#include "gallery/sections/legal_pages.h"
#include "gallery/starters/cafe.h"
#include "gallery/starters/event.h"
#include "gallery/starters/gallery3d.h"
#include "gallery/starters/house3d.h"
#include "gallery/starters/jewelry3d.h"
#include "gallery/starters/news.h"
#include "gallery/starters/optical.h"
#include "gallery/starters/portfolio.h"
#include "gallery/starters/product3d.h"
#include "gallery/starters/restaurant.h"
#include "gallery/starters/saas.h"
#include "gallery/starters/shop.h"
#include "gallery/starters/showroom3d.h"
#include "gallery/starters/studio.h"
#include "gallery/starters/studio3d.h"
#include "gallery/starters/toys.h"
#include "gallery/starters/tv.h"
#include "gallery/starters/video.h"
#include "gallery/starters/work_pages.h"
#include "gallery/starters/zh_company.h"
#include "gallery/starters/zh_restaurant.h"

namespace quenro::gallery {
namespace {

// Rows of the table that leave `sells` out count as No.
enum class Sells : std::uint8_t { No, Yes };

// `build` is called without a check, so every row must set it despite its null default. `finish`
// may stay null, as for "cafe", whose `build` already adds its second page.
struct Starter {
    std::string_view id;
    Site (*build)() = nullptr;
    void (*finish)(Site&) = nullptr;  // appends inner pages and points the shell's links at them
    Sells sells = Sells::No;          // a shop ends with its legal pages
};

// Ids must be unique, since the search stops at the first match; a second row with the same id
// would never be reached. The search is linear, so the order of the rows does not matter to it.
// One function may serve several rows: `add_work_pages` finishes "portfolio", "studio" and
// "studio3d".
constexpr Starter starters[] = {
    {.id = "cafe", .build = build_cafe_site, .sells = Sells::Yes},
    {.id = "designer", .build = build_marketing_site},
    {.id = "event", .build = build_event_site, .finish = add_event_pages},
    {.id = "gallery3d", .build = build_gallery3d_site, .finish = add_gallery3d_pages},
    {.id = "house3d", .build = build_house3d_site, .finish = add_house3d_pages},
    {.id = "jewelry3d", .build = build_jewelry3d_site, .finish = add_jewelry3d_pages, .sells = Sells::Yes},
    {.id = "news", .build = build_news_site},
    {.id = "optical", .build = build_optical_site, .sells = Sells::Yes},
    {.id = "portfolio", .build = build_portfolio_site, .finish = add_work_pages},
    {.id = "product3d", .build = build_product3d_site, .finish = add_product3d_pages},
    {.id = "restaurant", .build = build_restaurant_site, .finish = add_restaurant_pages},
    {.id = "saas", .build = build_saas_site, .finish = add_saas_pages},
    {.id = "shop", .build = build_shop_site, .finish = add_shop_pages, .sells = Sells::Yes},
    {.id = "showroom3d", .build = build_showroom3d_site, .finish = add_showroom3d_pages},
    {.id = "studio", .build = build_studio_site, .finish = add_work_pages},
    {.id = "studio3d", .build = build_studio3d_site, .finish = add_work_pages},
    {.id = "toys", .build = build_toys_site, .sells = Sells::Yes},
    {.id = "tv", .build = build_tv_site},
    {.id = "video", .build = build_video_site},
    {.id = "zh-company", .build = build_zh_company_site},
    {.id = "zh-restaurant", .build = build_zh_restaurant_site, .finish = add_zh_restaurant_pages},
};

}  // namespace

std::optional<Site> build_starter(std::string_view id) {
    // Compares whole ids, case included: "shop" is found here, while "Shop" goes on to
    // `build_more_starter`.
    const auto* starter = std::ranges::find(starters, id, &Starter::id);
    if (starter == std::ranges::end(starters)) return build_more_starter(id);

    Site site = starter->build();
    if (starter->finish != nullptr) starter->finish(site);
    // Runs after `finish`, so the legal pages come after the inner ones. "jewelry3d" takes all
    // three steps, "cafe" skips `finish`, and "news" is only built.
    if (starter->sells == Sells::Yes) add_legal_pages(site);
    return site;
}

}  // namespace quenro::gallery
