#pragma once

// The test shop once Anna has entered her Stripe key.

#include <algorithm>
#include <string>

#include "features/shop/checkout.h"
#include "test_shop.h"

namespace quenro::shop {

// The last value of that name in a form that was posted to Stripe.
inline std::optional<std::string> form_value(const Request& request, std::string_view name) {
    return Request{.query = request.body}.query_value(name);
}

class CardShop : public TestShop {
public:
    explicit CardShop(ServerSetup setup = {}) : TestShop(std::move(setup)) {
        must(set_setting(*db, "stripe", "sk_test_anna"));
        report_sessions_as(R"({"status": "open", "payment_status": "unpaid"})");
    }

    // Order 7 gets the session "cs_7", and this is what Stripe says when asked about any session.
    void report_sessions_as(const std::string& state) {
        stripe.respond_with([state](const Request& request) {
            if (request.method == "GET") return json_answer(200, state);
            if (request.path == "/v1/customers") return json_answer(200, R"({"id": "cus_1"})");
            const auto id = "cs_" + form_value(request, "metadata[order]").value_or("");
            return json_answer(200, json::write(Object{{"id", id}, {"url", "https://pay.example/" + id}}));
        });
    }

    // One pass of the follow-up, which the server itself makes only once a minute.
    // With `quiet`, it passes over the designers that an earlier pass found nothing new with.
    void follow_up(QuietDesigners* quiet = nullptr) const {
        Settings settings;
        settings.data_dir = server.data_dir();
        settings.stripe_url = stripe.url();
        AppState state(std::move(settings));
        sync_wait(state.workers, quiet != nullptr ? check_open_payments(state, *quiet) : check_open_payments(state));
        EXPECT_TRUE(state.workers.wait_for_tasks(std::chrono::seconds(30)));
    }

    void age_orders(std::chrono::seconds age) const {
        must(db->execute("UPDATE orders SET time = time - ?1", {age.count()}));
    }
};

}  // namespace quenro::shop
