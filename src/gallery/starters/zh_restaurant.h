#pragma once

#include "site/site.h"

namespace quenro::gallery {

// 福满楼, a Chinese restaurant: the shell and the home page, both also in English.
Site build_zh_restaurant_site();

// Appends the menu, story and booking pages, in Chinese only, and points the header at them.
void add_zh_restaurant_pages(Site& site);

}  // namespace quenro::gallery
