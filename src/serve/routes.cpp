/*
 * Fills one route table by passing the same router to every feature in turn. Most groups of routes
 * need only the router; the wall, the chat and the assistant also get their own part of
 * `features`, by reference, so that what they keep lasts from one request to the next.
 */
#include "serve/routes.h"

#include "app/router.h"
#include "features/accounts/accounts.h"
#include "features/assistant/assistant.h"
#include "features/chat/chat.h"
#include "features/cloud/cloud.h"
#include "features/hosting/hosting.h"
#include "features/projects/projects.h"
#include "features/shop/shop.h"
#include "features/visitors/visitors.h"

namespace quenro {

RouteTable build_routes(AppState& state, FeatureStates& features) {
    RouteTable table;
    Router routes(state, table);

    hosting::add_status_routes(routes);
    hosting::add_config_routes(routes);
    hosting::add_domain_routes(routes);
    hosting::add_front_page_routes(routes);
    hosting::add_download_routes(routes);
    hosting::add_host_routes(routes);

    accounts::add_sign_in_routes(routes);
    accounts::add_sign_up_routes(routes);
    accounts::add_password_reset_routes(routes);
    accounts::add_own_account_routes(routes);
    accounts::add_administration_routes(routes);

    projects::add_store_routes(routes);
    projects::add_version_routes(routes);
    projects::add_example_routes(routes);
    projects::add_table_routes(routes);
    projects::add_publish_routes(routes);
    projects::add_removal_routes(routes);

    visitors::add_form_routes(routes);
    visitors::add_inbox_routes(routes);
    // The wall's state goes to this group alone.
    visitors::add_wall_routes(routes, features.wall);
    visitors::add_search_routes(routes);
    visitors::add_statistics_routes(routes);
    visitors::add_qr_routes(routes);

    shop::add_settings_routes(routes);
    shop::add_stock_routes(routes);
    shop::add_placement_routes(routes);
    shop::add_checkout_routes(routes);
    shop::add_order_handling_routes(routes);

    shop::add_customer_routes(routes);
    // Shop customers have a password reset apart from that of the accounts above; only the
    // namespace tells the two calls apart.
    shop::add_password_reset_routes(routes);
    shop::add_customer_list_routes(routes);
    shop::add_connected_account_routes(routes);

    chat::add_joining_routes(routes);
    // Messages, long polls and calls must get the same `ChatState`: with one each, they would not
    // see each other's changes.
    chat::add_message_routes(routes, features.chat);
    chat::add_picture_routes(routes);
    chat::add_long_poll_routes(routes, features.chat);
    chat::add_call_routes(routes, features.chat);
    chat::add_staff_routes(routes);

    assistant::add_assistant_routes(routes, features.assistant);

    cloud::add_connect_routes(routes);
    cloud::add_sync_routes(routes);
    cloud::add_desktop_routes(routes);

    // The front door keeps the table as a const member, so every route has to be added before this
    // point.
    return table;
}

}  // namespace quenro
