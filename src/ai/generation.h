#pragma once

#include <string>
#include <string_view>

#include "ai/claude.h"
#include "base/result.h"
#include "base/task.h"
#include "json/value.h"
#include "site/site.h"

namespace quenro::ai {

struct GeneratedSite {
    Site site;  // repaired
    std::string starter_id;
    json::Value why;     // Claude's reason for that starter, as it came
    double dollars = 0;  // of both calls
};

// Makes two calls: one picks the starter that fits the description, and one rewrites it for that business.
Task<Result<GeneratedSite>> site_from_description(const Claude& claude, std::string_view description);

}  // namespace quenro::ai
