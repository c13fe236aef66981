#pragma once

// A designer's `hits`, a counter for each site, day, kind and label, and the sums that the statistics show, of the hits
// and of the orders and entries, which are totalled by day as they come.
// Days are `day_key`s and times Unix seconds.

#include <cstdint>
#include <string_view>

#include "db/db.h"

namespace quenro {

struct Hit {
    std::string_view site;
    std::string_view kind;
    std::string_view label;
};

// Adds one to today's counter, committed in a group with the writes that come meanwhile. A failure is only logged,
// since no visitor can do anything about it.
void count_hit(DesignerDb& db, const Hit& hit);

// Lays out the counters of a database from before they lay by kind, as the schema has them now.
DbResult<> lay_out_hits(DesignerDb& db);

// The days that had views, in order: `day` and `n`.
DbResult<json::Array> views_per_day(DesignerDb& db, std::string_view site, std::string_view first_day);
// The 12 most frequent, highest first: `label` and `n`.
DbResult<json::Array> top_labels(DesignerDb& db, std::string_view site, std::string_view kind,
                                 std::string_view first_day);

// `n`, `cents` and `currency` of the orders that are neither unpaid nor cancelled; null on failure.
DbResult<json::Value> order_totals(DesignerDb& db, std::string_view site, int64_t since);
// `n`; null on failure.
DbResult<json::Value> entry_totals(DesignerDb& db, std::string_view site, int64_t since);

}  // namespace quenro
