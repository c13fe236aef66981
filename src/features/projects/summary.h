#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "db/db.h"
#include "json/value.h"

namespace quenro::projects {

// The little that lists need to know of a stored document.
struct Summary {
    size_t pages = 0;
    std::string publish;
    json::Value share;
    bool has_shop = false;
};

// Steps over the pages and pictures without building them. What is missing or unreadable gives an empty summary.
Summary load_summary(DesignerDb& db, std::string_view site_id);

}  // namespace quenro::projects
