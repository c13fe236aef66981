/*
 * Turns a `Mail` into a message with parsed addresses and hands it to the SMTP client. `send_mail`
 * does so in the background and only logs a failure, while `deliver_mail` returns the failure to
 * the caller that awaits it. Addresses and server URL are parsed before a place among the waiting
 * mails is taken.
 */
#include "app/mail.h"

#include "app/sites.h"
#include "base/log.h"
#include "base/text.h"
#include "db/projects.h"
#include "db/users.h"

namespace quenro {
namespace {

constexpr size_t longest_display_name = 60;

std::string display_name(std::string_view wanted) {
    // Quotes, angle brackets and line breaks could end or split the name in a mail header.
    const auto is_shown = [](char32_t c) { return !is_control(c) && c != '"' && c != '<' && c != '>'; };
    return std::string(first_chars(filter_chars(wanted, is_shown), longest_display_name));
}

Result<MailMessage> address_mail(const Settings& settings, Mail mail) {
    MailMessage message{.subject = std::move(mail.subject), .body = std::move(mail.body)};

    message.from = TRY(in_context("from", parse_mailbox(settings.mail_from)));
    if (auto name = display_name(mail.from_name); !is_blank(name)) message.from.name = std::move(name);

    message.to = TRY(in_context("to", parse_mailbox(mail.to)));
    // A reply address that can't be parsed is left out, whereas a bad sender or recipient fails
    // the mail.
    if (auto reply_to = parse_mailbox(mail.reply_to)) message.reply_to = std::move(*reply_to);
    return message;
}

Task<> send_mail_task(AppState& state, Mail mail) {
    // Passes a copy, since the log line below still needs `mail`.
    if (const auto sent = co_await deliver_mail(state, mail); !sent) {
        log_failure("mail to a customer of {} failed: {}", mail.from_name, sent.error().message);
    }
}

}  // namespace

void send_mail(AppState& state, Mail mail) {
    if (mail_enabled(state) && mail.to.contains('@')) spawn(state.workers, send_mail_task(state, std::move(mail)));
}

Task<Result<void>> deliver_mail(AppState& state, Mail mail) {
    auto message = CO_TRY(address_mail(state.settings, std::move(mail)));
    auto server = CO_TRY(in_context("QUENRO_SMTP", parse_smtp_url(state.settings.smtp_url)));

    // Held until the send has finished, since the coroutine's locals live that long.
    const auto place = state.mails.try_take(message.to.address);
    if (!place) co_return fail("too many mails are waiting");
    co_return co_await state.smtp_client.send(std::move(server), std::move(message));
}

ShopSender shop_sender(AppState& state, std::string_view site) {
    // Only what a mail shows of its sender: without it the mail still goes.
    const auto owner = site_owner(state, site).value_or(std::nullopt);
    if (!owner) return {};
    return {.name = project_name(*designer_db(state, owner->name), site).value_or(std::nullopt).value_or(""),
            .reply_to = user_email(state.core_db, owner->id).value_or("")};
}

Language mail_language(std::string_view tag) {
    // Matches regional tags such as "zh-TW" too; an empty or other tag gives English.
    return tag.starts_with("zh") ? Language::Chinese : Language::English;
}

}  // namespace quenro
