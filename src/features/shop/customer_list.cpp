/*
 * Lets the editors of a site list its shop's customers with their totals, and delete one of them.
 * Both handlers ask for the editor's rights before they touch the site's database.
 */
#include "app/access.h"
#include "app/sites.h"
#include "db/shop_customers.h"
#include "features/shop/shop.h"

namespace quenro::shop {
namespace {

Reply get_project_customers(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    TRY(require_site_editor(state, request.headers, site));
    return json_reply(json::Object{{"customers", TRY(customers_with_totals(*site_db(state, site), site))}});
}

Reply delete_project_customer(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const auto customer_id = TRY(request.path_integer("cid"));
    TRY(require_site_editor(state, request.headers, site));
    // The rights were checked for `site`, so it goes along with the number that the request chose.
    TRY(delete_shop_customer(*site_db(state, site), site, customer_id));
    return ok_reply();
}

}  // namespace

void add_customer_list_routes(Router& routes) {
    routes.get("/api/projects/{id}/customers", get_project_customers);
    routes.del("/api/projects/{id}/customers/{cid}", delete_project_customer);
}

}  // namespace quenro::shop
