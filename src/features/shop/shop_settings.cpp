/*
 * Reads, normalizes and stores a shop's settings, and works out the charges they add to an order.
 * Settings live as JSON under one key per site, and both a designer's input and the stored text
 * pass through the same normalizing, so callers get values within range whatever was saved.
 * Visitors may read the settings; the project routes ask for an editor of the site first.
 */
#include "features/shop/shop_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/core.h>

#include "app/access.h"
#include "app/mail.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/number.h"
#include "base/text.h"
#include "db/items.h"
#include "db/settings.h"
#include "features/shop/shop.h"
#include "json/json.h"

namespace quenro::shop {
namespace {

constexpr size_t most_taxes = 3;
constexpr size_t most_tax_name_chars = 30;
constexpr int64_t largest_amount = 100'000'000;

std::string setting_key(std::string_view site) {
    return fmt::format("shop:{}", site);
}

// A number counts cents, as it is stored; a text is a price, as it is typed.
int64_t read_amount(const json::Value& amount) {
    // An amount that can't be read counts as 0, and the rest is brought into range: -5 becomes 0,
    // and 250'000'000 becomes 100'000'000.
    const auto cents = amount.is_string() ? price_to_cents(amount.string_or()) : amount.as_i64();
    return std::clamp<int64_t>(cents.value_or(0), 0, largest_amount);
}

double read_rate(const json::Value& rate) {
    // The text "7.5%" and the number 7.5 give the same rate. A text that is no number gives 0,
    // which `parse_tax_entry` then drops.
    const auto text = rate.as_string();
    return text ? parse_double(trim_end(trim(*text), "%")).value_or(0) : rate.f64_or();
}

std::optional<Tax> parse_tax_entry(const json::Value& entry) {
    const auto name = first_chars(trim(entry["name"].as_string().value_or("")), most_tax_name_chars);
    const double rate = read_rate(entry["rate"]);
    // Both bounds are excluded, and a NaN fails the comparisons too, so such an entry is left out
    // rather than clamped.
    const bool is_percentage = rate > 0 && rate < 100;
    if (name.empty() || !is_percentage) return std::nullopt;
    return Tax{.name = std::string(name), .rate = std::round(rate * 1000) / 1000};
}

// Uses the member names that `normalize_shop_settings` reads, and writes amounts as numbers, so
// that they are read back as cents and not as typed prices.
json::Object settings_json(const ShopSettings& settings) {
    json::Array taxes;
    for (const auto& tax : settings.taxes) taxes.emplace_back(json::Object{{"name", tax.name}, {"rate", tax.rate}});
    return {
        {"taxes", std::move(taxes)},     {"fee", settings.delivery_fee},     {"free", settings.free_delivery_from},
        {"min", settings.minimum_order}, {"pickup", settings.offers_pickup}, {"delivery", settings.offers_delivery},
    };
}

Reply get_shop_info(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    // Uses the same settings that `place_order` checks and charges by, so a cart can show what the
    // order will cost.
    auto info = settings_json(TRY(load_shop_settings(*site_db(state, site), site)));
    info.set("mail", mail_enabled(state));
    return json_reply(std::move(info));
}

Reply get_project_shop(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    TRY(require_site_editor(state, request.headers, site));
    return json_reply(settings_json(TRY(load_shop_settings(*site_db(state, site), site))));
}

Reply put_project_shop(AppState& state, const Request& request) {
    const auto& site = request.path_text("id");
    const auto body = TRY(json_body(request));
    TRY(require_site_editor(state, request.headers, site));

    // What is stored is also what is answered, so the editor sees the values after clamping and
    // dropping, not the ones it sent.
    const json::Value settings = settings_json(normalize_shop_settings(body));
    TRY(set_setting(*site_db(state, site), setting_key(site), json::write(settings)));
    return json_reply(settings);
}

}  // namespace

ShopSettings normalize_shop_settings(const json::Value& input) {
    std::vector<Tax> taxes;
    for (const auto& entry : input["taxes"].items()) {
        // Dropped entries don't count towards the limit: if the first of five has no name and the
        // others are usable, the second to fourth are kept.
        if (auto tax = parse_tax_entry(entry)) taxes.push_back(std::move(*tax));
        if (taxes.size() == most_taxes) break;
    }
    return {
        .taxes = std::move(taxes),
        .delivery_fee = read_amount(input["fee"]),
        .free_delivery_from = read_amount(input["free"]),
        .minimum_order = read_amount(input["min"]),
        .offers_pickup = input["pickup"].bool_or(true),
        .offers_delivery = input["delivery"].bool_or(true),
    };
}

// A failed read is passed on as an error and never replaced by defaults. Stored text that doesn't
// parse is taken as null, which gives the defaults.
DbResult<ShopSettings> load_shop_settings(DesignerDb& db, std::string_view site) {
    const auto stored = TRY(get_setting(db, setting_key(site))).value_or("");
    return normalize_shop_settings(json::parse(stored).value_or(nullptr));
}

std::vector<Charge> order_charges(const ShopSettings& settings, int64_t subtotal, std::string_view how) {
    // Reaching the threshold is enough: with 5000 set, goods for 5000 are delivered free. The fee
    // isn't counted towards it.
    const bool is_delivery_free = settings.free_delivery_from > 0 && subtotal >= settings.free_delivery_from;
    const int64_t fee = how == "delivery" && !is_delivery_free ? settings.delivery_fee : 0;

    std::vector<Charge> charges;
    if (fee > 0) charges.push_back({.label = "Delivery", .cents = fee});

    // Each tax is worked out on this same sum, so taxes don't build on one another and their order
    // doesn't change the amounts.
    const double taxed = static_cast<double>(subtotal) + static_cast<double>(fee);
    for (const auto& [name, rate] : settings.taxes) {
        // Each tax is rounded to whole cents by itself: 2.5% of 1500 is 37.5, so 38. One that
        // rounds to 0, such as 1% of 40 cents, gets no line.
        const auto cents = saturating_cast<int64_t>(std::round(rate * taxed / 100));
        if (cents > 0) charges.push_back({.label = fmt::format("{} {}%", name, format_shortest(rate)), .cents = cents});
    }
    return charges;
}

void add_settings_routes(Router& routes) {
    routes.for_visitors().get("/api/shop/{site}/info", get_shop_info);
    routes.get("/api/projects/{id}/shop", get_project_shop);
    routes.put("/api/projects/{id}/shop", put_project_shop);
}

}  // namespace quenro::shop
