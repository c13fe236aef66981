#pragma once

#include "site/site.h"

namespace quenro::gallery {

// 云杉科技, a maker of business software, in Simplified Chinese: the shell and all four pages.
Site build_zh_company_site();

}  // namespace quenro::gallery
