#pragma once

// The content of the starters that share one design, kept by trade in businesses/. These records are built at
// start-up: don't read them from another global's initialiser.

#include "gallery/more/more_site.h"
#include "gallery/more/services_site.h"

namespace quenro::gallery::businesses {

// beauty.cpp
extern const MoreSiteSpec salon;
extern const MoreSiteSpec zh_beauty;

// health.cpp
extern const MoreSiteSpec fitness;
extern const MoreSiteSpec clinic;

// advisers.cpp
extern const MoreSiteSpec law;
extern const MoreSiteSpec realestate;

// charity.cpp
extern const MoreSiteSpec charity;

// home_improvement.cpp
extern const MoreSiteSpec builder;
extern const MoreSiteSpec smarthome;
extern const MoreSiteSpec zh_smarthome;

// lodging.cpp
extern const MoreSiteSpec hotel;
extern const MoreSiteSpec zh_homestay;

// education.cpp
extern const MoreSiteSpec courses;
extern const MoreSiteSpec school;
extern const MoreSiteSpec zh_training;

// artists.cpp
extern const MoreSiteSpec photographer;
extern const MoreSiteSpec band;

// personal.cpp
extern const MoreSiteSpec resume;
extern const MoreSiteSpec wedding;

// service_trades.cpp
extern const ServiceTrade electrician;
extern const ServiceTrade plumber;
extern const ServiceTrade hvac;
extern const ServiceTrade landscaping;
extern const ServiceTrade cleaning;
extern const ServiceTrade zh_repair;

}  // namespace quenro::gallery::businesses
