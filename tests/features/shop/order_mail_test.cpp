/*
 * Checks the wording of the mails that tell a buyer about an order. Orders are inserted straight
 * into the shop's database, mail_order_status is called with an event, and the mail that arrives
 * is compared. The event picks the subject, while the stored customer, lines and page decide what
 * the body holds.
 */
#include "features/shop/order_mail.h"

#include <gmock/gmock.h>

#include "app/sites.h"
#include "base/text.h"
#include "json/writer.h"
#include "support/mailing_shop.h"
#include "support/results.h"

namespace quenro::shop {
namespace {

using json::Object;

// Stores orders in the shop and reads the mails about them.
struct OrderMailShop : MailingShop {
    using MailingShop::MailingShop;

    int64_t add_order(const json::Value& customer, std::string_view page = "") {
        // The second line has no "q" and is mailed as one piece; the extra one is mailed without a
        // count. The total stored below matches them: 3 × 250 + 100 + 85 = 935 cents.
        const auto* lines = R"([{"q": 3, "name": "Rye", "cents": 250}, {"name": "Bun", "cents": 100},
                                {"q": 1, "name": "Tax", "cents": 85, "extra": true}])";
        return must(site_db(state, "shop")
                        ->insert(R"(
            INSERT INTO orders(site, time, customer, lines, cents, currency, status, track, back, tnote)
            VALUES ('shop', 0, ?1, ?2, 935, 'CAD', 'new', 'secret', ?3, 'Ring twice.'))",
                                 {json::write(customer), lines, page}));
    }

    // Returns the next unread mail, so earlier ones must have been read. Where no mail is due, the
    // tests call mail_order_status themselves.
    ReceivedMail mail_about(int64_t order, OrderMailEvent event) {
        mail_order_status(state, "shop", order, event);
        return mail.next();
    }
};

TEST(OrderMail, InEnglish) {
    // The braces in the shop's name must come through as they are, not be filled in as a
    // placeholder of the mail's text.
    OrderMailShop shop("Bakery {0}", MailTls::StartTls);
    const auto order = shop.add_order(Object{{"email", "bo@example.com"}, {"name", "Bo"}, {"how", "pickup"}},
                                      "https://bakery.example/shop");

    const auto received = shop.mail_about(order, OrderMailEvent::Received);
    EXPECT_EQ(received.to, "bo@example.com");
    EXPECT_EQ(received.from_name, "Bakery {0}");
    EXPECT_EQ(received.reply_to, "anna@example.com");
    EXPECT_EQ(received.subject, "Order #1 received - Bakery {0}");
    // The owner's note, "Ring twice.", is stored but isn't part of this first mail; the "done"
    // mail below has it. The link's code is the order's number, a dot and the stored track value.
    EXPECT_EQ(received.body, R"(Hello Bo,

Thank you: we have your order.

3 × Rye  7.50 CAD
1 × Bun  1.00 CAD
    Tax  0.85 CAD
Total: 9.35 CAD
Pick-up

Follow your order:
https://bakery.example/shop?qel_track=1.secret

Bakery {0}
)");

    EXPECT_EQ(shop.mail_about(order, OrderMailEvent::Paid).subject, "Order #1 paid - Bakery {0}");
    // The row stays as it was inserted, so the subject follows from the event alone. Preparing
    // isn't listed, as that stage sends no mail.
    const struct {
        OrderStage stage;
        std::string_view subject;
    } stages[] = {{OrderStage::Ready, "Your order #1 is ready for pick-up - Bakery {0}"},
                  {OrderStage::Out, "Your order #1 is on its way - Bakery {0}"},
                  {OrderStage::Done, "Order #1 picked up - thank you! - Bakery {0}"}};
    for (const auto& [stage, subject] : stages) {
        EXPECT_EQ(shop.mail_about(order, stage_mail_event(stage).value()).subject, subject);
    }
}

TEST(OrderMail, InChinese) {
    OrderMailShop shop("面包店", MailTls::Implicit);
    // "zh-TW" is enough to get the Chinese texts. The page already has a query, so the tracking
    // code is added with "&" instead of "?".
    const auto order = shop.add_order(
        Object{
            {"email", "li@example.com"}, {"name", "李"}, {"lang", "zh-TW"}, {"how", "delivery"}, {"address", "一号"}},
        "https://bakery.example/?lang=zh");

    const auto done = shop.mail_about(order, OrderMailEvent::Done);
    EXPECT_EQ(done.subject, "订单 #1 已送达，谢谢 - 面包店");
    EXPECT_EQ(done.body, R"(李，您好：

您的订单已完成，谢谢光临！

Ring twice.

3 × Rye  7.50 CAD
1 × Bun  1.00 CAD
    Tax  0.85 CAD
合计: 9.35 CAD
送到: 一号

查看订单进度:
https://bakery.example/?lang=zh&qel_track=1.secret

面包店
)");
}

TEST(OrderMail, LeavesOutWhatIsNotKnown) {
    OrderMailShop shop("Bakery");
    const auto order = shop.add_order(Object{{"email", "bo@example.com"}});
    // Without "how" and without a page, the total is followed directly by the shop's name: no
    // pick-up or delivery line and no link.
    EXPECT_THAT(shop.mail_about(order, OrderMailEvent::Paid).body, testing::EndsWith("Total: 9.35 CAD\n\nBakery\n"));

    // None of these three may send a mail: a customer without an e-mail address, an order that
    // doesn't exist, and an order asked for under a site that isn't its own.
    mail_order_status(shop.state, "shop", shop.add_order(Object{{"name", "No address"}}), OrderMailEvent::Paid);
    mail_order_status(shop.state, "shop", 99, OrderMailEvent::Paid);
    mail_order_status(shop.state, "another-site", order, OrderMailEvent::Paid);
    // Has to come before the check, or a mail still being sent could be missed.
    shop.finish_sending();
    EXPECT_FALSE(shop.mail.has_unread());
}

}  // namespace
}  // namespace quenro::shop
