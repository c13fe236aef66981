/*
 * Declares the functions by which each group of hosting routes adds its paths to the router.
 */
#pragma once

#include "app/router.h"

namespace quenro::hosting {

void add_status_routes(Router& routes);
void add_config_routes(Router& routes);
void add_domain_routes(Router& routes);
void add_front_page_routes(Router& routes);
void add_download_routes(Router& routes);
void add_host_routes(Router& routes);

}  // namespace quenro::hosting
