/*
 * Sends mails and notifications to fake services and checks what arrives there. The first test
 * covers how text survives the trip, the second how the owner's setting chooses between mail and
 * push, and the third how the outboxes share their places among recipients. MailingShop holds the
 * state that the code under test works on, and its mail member hands over each mail received.
 */
#include "app/mail.h"

#include <gmock/gmock.h>

#include "app/notify.h"
#include "app/sites.h"
#include "base/text.h"
#include "db/settings.h"
#include "support/fake_service.h"
#include "support/mailing_shop.h"
#include "support/results.h"

namespace quenro {
namespace {

TEST(SendMail, TextsArriveAsTheyWereAndAddNoHeader) {
    // Each part could go wrong on the way: a lone dot ends a message in SMTP, a line of 2000
    // characters is longer than SMTP allows, and spaces at the end of a line are easily lost.
    MailingShop shop("Bakery");
    const std::string body =
        ".\n..two dots\nBcc: x@example.com\n\nends in a space \n" + std::string(2000, '=') + "面包\n";
    const std::string chinese = "这家面包店的名字很长，需要不止一个编码词才写得下";
    // A line break is dropped from a name, but in a subject its two characters become two spaces.
    // Names also lose brackets and quotes and are cut to 60 characters, not bytes: the Chinese one
    // takes 72 bytes and stays whole. A name with nothing left gives way to the default.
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
        // There is no Reply-To, as none of the given texts is a mail address.
        EXPECT_THAT(mail.header_names,
                    testing::ElementsAre("From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                                         "Content-Transfer-Encoding"));
    }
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

    // The target's form decides: a mail address gets a mail, a URL gets a push. The user and
    // password in this one must not end up in the path requested.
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
    // Takes places until the recipient has no more. The places hold their room for as long as the
    // returned vector lives, so the caller has to keep it.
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

    // Places are counted for a whole push address, not for its host: /other is on the same service
    // as /flooded and still gets through.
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
