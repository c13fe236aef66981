#pragma once

#include "app/app_state.h"

namespace quenro {

inline bool mail_enabled(const AppState& state) {
    return !state.settings.smtp_url.empty() && !state.settings.mail_from.empty();
}

}  // namespace quenro
