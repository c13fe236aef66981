#pragma once

#include "site/site.h"

namespace quenro::gallery {

// The Daily Harbor, a local paper: a front page, a page for each story, a searchable list and films.
Site build_news_site();

}  // namespace quenro::gallery
