#pragma once

// The pages of the marketing site, each named with its title.

#include "model/page.h"

namespace quenro::gallery::marketing {

Page home_page();
Page features_page();
Page showcase_page();
Page download_page();
Page shops_page();
Page help_page();
Page contact_page();

}  // namespace quenro::gallery::marketing
