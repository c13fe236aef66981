#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "base/result.h"
#include "base/task.h"

namespace quenro {

inline bool mail_enabled(const AppState& state) {
    return !state.settings.smtp_url.empty() && !state.settings.mail_from.empty();
}

// Every text may come from a visitor.
struct Mail {
    std::string to;
    std::string from_name;  // shown with the server's own address; when blank, the server's own name is
    std::string reply_to;   // left out unless it is an address
    std::string subject;
    std::string body;  // plain text with "\n" line ends
};

// Sends in the background, once; a failure is only logged. Does nothing when mail is off or `to` has no "@".
void send_mail(AppState& state, Mail mail);

// The same for a caller that has checked `mail_enabled` and waits for the outcome.
Task<Result<void>> deliver_mail(AppState& state, Mail mail);

// On whose behalf a shop's mails go out. What can't be found is empty.
struct ShopSender {
    std::string name;      // the site's
    std::string reply_to;  // its owner's address
};

ShopSender shop_sender(AppState& state, std::string_view site);

// Mails to customers and new accounts exist in these two.
enum class Language { English, Chinese };

// For a tag such as "zh-TW".
Language mail_language(std::string_view tag);

}  // namespace quenro
