#pragma once

// The content of the starters that share one design, kept by trade in businesses/. These records are built at
// start-up: don't read them from another global's initialiser.

#include "gallery/more/more_site.h"
#include "gallery/more/services_site.h"

namespace quenro::gallery::businesses {

// beauty.cpp
extern const MoreSiteContent salon;
extern const MoreSiteContent zh_beauty;

// health.cpp
extern const MoreSiteContent fitness;
extern const MoreSiteContent clinic;

// advisers.cpp
extern const MoreSiteContent law;
extern const MoreSiteContent realestate;

// charity.cpp
extern const MoreSiteContent charity;

// home_improvement.cpp
extern const MoreSiteContent builder;
extern const MoreSiteContent smarthome;
extern const MoreSiteContent zh_smarthome;

// lodging.cpp
extern const MoreSiteContent hotel;
extern const MoreSiteContent zh_homestay;

// education.cpp
extern const MoreSiteContent courses;
extern const MoreSiteContent school;
extern const MoreSiteContent zh_training;

// artists.cpp
extern const MoreSiteContent photographer;
extern const MoreSiteContent band;

// personal.cpp
extern const MoreSiteContent resume;
extern const MoreSiteContent wedding;

// service_trades.cpp
extern const ServiceTrade electrician;
extern const ServiceTrade plumber;
extern const ServiceTrade hvac;
extern const ServiceTrade landscaping;
extern const ServiceTrade cleaning;
extern const ServiceTrade zh_repair;

}  // namespace quenro::gallery::businesses
