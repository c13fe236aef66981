#include "app/notify.h"

#include <chrono>

#include "app/mail.h"
#include "app/names.h"
#include "app/sites.h"
#include "base/log.h"
#include "db/projects.h"
#include "db/settings.h"
#include "net/mail_message.h"

namespace quenro {
namespace {

constexpr auto push_time_limit = std::chrono::seconds(15);
constexpr size_t push_answer_limit = size_t{1} << 20U;

// The address is all that protects a push topic, so the log names the site instead.
Task<> push_task(AppState& state, std::string site, std::string address, Notification notification) {
    const auto answer = co_await push_notification(state, std::move(address), std::move(notification));
    if (!answer) {
        log_failure("a notification for {} failed: {}", site, answer.error().message);
    } else if (!answer->is_success()) {
        log_failure("a notification for {} was answered with {}", site, answer->status);
    }
}

}  // namespace

void notify_owner(AppState& state, std::string_view site, Notification notification) {
    notify_owner(state, site, [&] { return std::move(notification); });
}

void notify_owner(AppState& state, std::string_view site, const std::function<Notification()>& make) {
    const auto db = site_db(state, site);
    // A notification that can't be addressed is only missed: what it tells of is stored already.
    const auto target = shown_setting(*db, notify_setting).value_or("");

    // A web address goes first: with a password in it, it looks like an e-mail address too.
    if (is_web_address(target)) {
        spawn(state.workers, push_task(state, std::string(site), target, make()));
    } else if (looks_like_email(target)) {
        auto notification = make();
        // Only the sender's name: without it the mail still goes.
        const auto site_name = project_name(*db, site).value_or(std::nullopt).value_or("");
        send_mail(state, {.to = target,
                          .from_name = site_name.empty() ? "Quenro" : site_name,
                          .reply_to = std::move(notification.reply_to),
                          .subject = std::move(notification.title),
                          .body = std::move(notification.text)});
    }
}

Task<Result<ClientResponse, ClientError>> push_notification(AppState& state, std::string address,
                                                            Notification notification) {
    const auto place = state.pushes.try_take(address);
    if (!place) co_return std::unexpected(ClientError{.message = "too many notifications are under way"});

    co_return co_await state.http_client.send({
        .method = "POST",
        .url = std::move(address),
        .headers = {{"title", encode_header_text(notification.title)}},
        .body = std::move(notification.text),
        .time_limit = push_time_limit,
        .answer_limit = push_answer_limit,
    });
}

}  // namespace quenro
