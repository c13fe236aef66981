#pragma once

#include "app/settings.h"
#include "features/assistant/permits.h"
#include "features/assistant/spend_day.h"

namespace quenro::assistant {

// What the assistant has cost today, and the generations, screenshots and edits that may run at once.
// Each member guards itself.
struct AssistantState {
    explicit AssistantState(const Settings& settings) : spend_today(settings.data_dir / "spend.json") {}

    SpendDay spend_today;
    Permits claude_slots{2};
};

}  // namespace quenro::assistant
