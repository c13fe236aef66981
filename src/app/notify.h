#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "base/task.h"
#include "net/http_client.h"

namespace quenro {

// The designer's setting that says where notifications go: an e-mail address, a web address, or nowhere.
inline constexpr std::string_view notify_setting = "notify";

// Every text may come from a visitor.
struct Notification {
    std::string title;
    std::string text;
    std::string reply_to{};  // counts only for a mail
};

// Mails or pushes to the site's owner in the background. A failure is only logged.
void notify_owner(AppState& state, std::string_view site, Notification notification);
// The same, making the notification only when the owner has said where notifications go.
void notify_owner(AppState& state, std::string_view site, const std::function<Notification()>& make);

// Posts the text to a push service, which has 15 seconds to answer.
Task<Result<ClientResponse, ClientError>> push_notification(AppState& state, std::string address,
                                                            Notification notification);

}  // namespace quenro
