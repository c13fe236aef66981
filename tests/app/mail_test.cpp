#include "app/mail.h"

#include <cstdlib>

#include <gmock/gmock.h>

#include "app/notify.h"
#include "app/order_mail.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/settings.h"
#include "db/users.h"
#include "json/writer.h"
#include "support/fake_service.h"
#include "support/results.h"
#include "support/scratch.h"
#include "support/test_mail_server.h"

namespace quenro {
namespace {

using json::Object;

Settings settings_for(const TestMailServer& mail, const Path& data_dir) {
    auto variables = mail.environment();
    setenv("SSL_CERT_FILE", variables["SSL_CERT_FILE"].c_str(),
           1);  // NOLINT(concurrency-mt-unsafe): no thread runs yet
    return {.data_dir = data_dir, .smtp_url = variables["QUENRO_SMTP"], .mail_from = variables["QUENRO_MAIL_FROM"]};
}

// A server's state with the site "shop", which anna owns.
struct MailingShop {
    explicit MailingShop(std::string_view name, MailTls tls = MailTls::None)
        : mail(tls), state(settings_for(mail, folder.path())) {
        const auto anna = must(create_designer(state.core_db, {.name = "anna", .email = "anna@example.com"}, ""));
        must(store_project(state, {.site = "shop", .owner_id = anna, .saver_id = anna, .name = name, .body = "{}"}));
    }
    ~MailingShop() { finish_sending(); }

    void finish_sending() { EXPECT_TRUE(state.workers.wait_for_tasks(std::chrono::minutes(1))); }

    int64_t add_order(const json::Value& customer, std::string_view page = "") {
        const auto* lines = R"([{"q": 3, "name": "Rye", "cents": 250}, {"name": "Bun", "cents": 100},
                                {"q": 1, "name": "Tax", "cents": 85, "extra": true}])";
        return must(site_db(state, "shop")
                        ->insert(R"(
            INSERT INTO orders(site, time, customer, lines, cents, currency, status, track, back, tnote)
            VALUES ('shop', 0, ?1, ?2, 935, 'CAD', 'new', 'secret', ?3, 'Ring twice.'))",
                                 {json::write(customer), lines, page}));
    }

    ReceivedMail mail_about(int64_t order, OrderMailEvent event) {
        mail_order_status(state, "shop", order, event);
        return mail.next();
    }

    TemporaryFolder folder = scratch_folder();
    TestMailServer mail;
    AppState state;
};

TEST(SendMail, TextsArriveAsTheyWereAndAddNoHeader) {
    MailingShop shop("Bakery");
    const std::string body =
        ".\n..two dots\nBcc: x@example.com\n\nends in a space \n" + std::string(2000, '=') + "面包\n";
    const std::string chinese = "这家面包店的名字很长，需要不止一个编码词才写得下";
    const struct {
        std::string given, name, subject;
    } cases[] = {
        {.given = "Buns\r\nBcc: x@y.z", .name = "BunsBcc: x@y.z", .subject = "Buns  Bcc: x@y.z"},
        {.given = R"(A <b>, "shop" \)", .name = R"(A b, shop \)", .subject = R"(A <b>, "shop" \)"},
        {.given = chinese, .name = chinese, .subject = chinese},
        {.given = "=?UTF-8?B?QQ==?=", .name = "=?UTF-8?B?QQ==?=", .subject = "=?UTF-8?B?QQ==?="},
        {.given = std::string(1500, 'a'), .name = std::string(60, 'a'), .subject = std::string(1500, 'a')},
        {.given = "<>", .name = "Quenro Mail", .subject = "<>"},
    };
    for (const auto& [given, name, subject] : cases) {
        send_mail(shop.state,
                  {.to = "bo@example.com", .from_name = given, .reply_to = given, .subject = given, .body = body});
        const auto mail = shop.mail.next();
        EXPECT_EQ(mail.from_name, name);
        EXPECT_EQ(mail.from, "mail@quenro.example");
        EXPECT_EQ(mail.subject, subject);
        EXPECT_EQ(mail.body, body);
        EXPECT_THAT(mail.recipients, testing::ElementsAre("bo@example.com"));
        EXPECT_THAT(mail.header_names,
                    testing::ElementsAre("From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                                         "Content-Transfer-Encoding"));
    }
}

TEST(OrderMail, InEnglish) {
    MailingShop shop("Bakery {0}", MailTls::StartTls);
    const auto order = shop.add_order(Object{{"email", "bo@example.com"}, {"name", "Bo"}, {"how", "pickup"}},
                                      "https://bakery.example/shop");

    const auto received = shop.mail_about(order, OrderMailEvent::Received);
    EXPECT_EQ(received.to, "bo@example.com");
    EXPECT_EQ(received.from_name, "Bakery {0}");
    EXPECT_EQ(received.reply_to, "anna@example.com");
    EXPECT_EQ(received.subject, "Order #1 received - Bakery {0}");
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
    for (const auto& [stage, subject] : TextPairs{{"ready", "Your order #1 is ready for pick-up - Bakery {0}"},
                                                  {"out", "Your order #1 is on its way - Bakery {0}"},
                                                  {"done", "Order #1 picked up - thank you! - Bakery {0}"}}) {
        EXPECT_EQ(shop.mail_about(order, stage_mail_event(stage).value()).subject, subject);
    }
}

TEST(OrderMail, InChinese) {
    MailingShop shop("面包店", MailTls::Implicit);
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
    MailingShop shop("Bakery");
    const auto order = shop.add_order(Object{{"email", "bo@example.com"}});
    EXPECT_THAT(shop.mail_about(order, OrderMailEvent::Paid).body, testing::EndsWith("Total: 9.35 CAD\n\nBakery\n"));

    mail_order_status(shop.state, "shop", shop.add_order(Object{{"name", "No address"}}), OrderMailEvent::Paid);
    mail_order_status(shop.state, "shop", 99, OrderMailEvent::Paid);
    mail_order_status(shop.state, "another-site", order, OrderMailEvent::Paid);
    shop.finish_sending();
    EXPECT_FALSE(shop.mail.has_unread());
}

TEST(NotifyOwner, MailsOrPushesAsTheOwnerChose) {
    const FakeService push;
    MailingShop shop("Bakery");
    const auto notify_at = [&](std::string_view target) {
        must(set_setting(*site_db(shop.state, "shop"), notify_setting, target));
        notify_owner(shop.state, "shop", {.title = "Café\r\nX: y", .text = "Hi\n", .reply_to = "bo@example.com"});
    };

    notify_at("desk@example.com");
    const auto mail = shop.mail.next();
    EXPECT_EQ(mail.to, "desk@example.com");
    EXPECT_EQ(mail.from_name, "Bakery");
    EXPECT_EQ(mail.reply_to, "bo@example.com");
    EXPECT_EQ(mail.body, "Hi\n");

    notify_at(replace_all(push.url(), "://", "://anna:secret@") + "/topic");
    const auto pushes = push.wait_for_requests(1);
    ASSERT_EQ(pushes.size(), 1U);
    EXPECT_EQ(pushes[0].method + " " + pushes[0].path, "POST /topic");
    EXPECT_EQ(pushes[0].headers.get("title"), "=?UTF-8?B?Q2Fmw6kgIFg6IHk=?=");
    EXPECT_EQ(pushes[0].body, "Hi\n");
}

TEST(NotifyOwner, AFloodForOneRecipientLeavesRoomForOthers) {
    const FakeService push;
    MailingShop shop("Bakery");
    auto& state = shop.state;
    const auto fill = [](Outbox& outbox, const std::string& recipient) {
        std::vector<Outbox::Place> places;
        while (auto place = outbox.try_take(recipient)) places.push_back(std::move(place));
        return places;
    };
    const auto push_to = [&](std::string url) {
        return sync_wait(state.workers, push_notification(state, std::move(url), {}));
    };
    const auto mail_to = [&](std::string to) {
        return sync_wait(state.workers, deliver_mail(state, {.to = std::move(to)}));
    };

    auto pushes = fill(state.pushes, push.url() + "/flooded");
    auto mails = fill(state.mails, "flooded@example.com");
    EXPECT_EQ(error_of(push_to(push.url() + "/flooded")), "too many notifications are under way");
    EXPECT_EQ(error_of(mail_to("flooded@example.com")), "too many mails are waiting");
    EXPECT_TRUE(push_to(push.url() + "/other"));
    EXPECT_TRUE(mail_to("other@example.com"));

    pushes.clear();
    EXPECT_TRUE(push_to(push.url() + "/flooded"));
}

}  // namespace
}  // namespace quenro
