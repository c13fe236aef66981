#pragma once

#include <string_view>
#include <vector>

#include "gallery/more/more_site.h"
#include "gallery/sections/content.h"
#include "site/site.h"

namespace quenro::gallery {

// What sets one trade that makes house calls apart from the others. All texts are borrowed.
struct ServiceTrade {
    std::string_view brand;
    std::string_view logo_mark;
    std::string_view primary;
    std::string_view soft;
    Language language = Language::English;  // of the site and of the wording that all trades share
    Heading hero;
    std::vector<MorePoint> points;   // three fill the row
    std::vector<MoreItem> services;  // with prices, without pictures
    std::vector<MorePerson> people;
    std::string_view area;
    std::string_view phone;
    std::vector<Question> questions;
    Passage call_to_action;
};

// A site of five pages in the design of `build_more_site`: home, services, team, booking and questions.
Site build_services_site(const ServiceTrade& trade);

}  // namespace quenro::gallery
