#include "db/statistics.h"

#include "base/clock.h"
#include "base/log.h"

namespace quenro {

void count_hit(DesignerDb& db, const Hit& hit) {
    constexpr std::string_view sql = R"(
        INSERT INTO hits(site, day, kind, label, n) VALUES (?1, ?2, ?3, ?4, 1)
        ON CONFLICT(site, day, kind, label) DO UPDATE SET n = n + 1)";
    const auto counted = db.grouped([&] { return db.execute(sql, {hit.site, today(), hit.kind, hit.label}); });
    if (!counted) log_failure("couldn't count a hit on {}: {}", hit.site, counted.error().message);
}

json::Array views_per_day(DesignerDb& db, std::string_view site, std::string_view first_day) {
    constexpr std::string_view sql = R"(
        SELECT day, SUM(n) AS n FROM hits WHERE site = ?1 AND kind = 'view' AND day >= ?2
        GROUP BY day ORDER BY day)";
    return query_rows(db, sql, {site, first_day});
}

json::Array top_labels(DesignerDb& db, std::string_view site, std::string_view kind, std::string_view first_day) {
    // Of labels with the same count, the last in the order of labels comes first, as the rows alone have always given
    // them; any index might give another order if this didn't say.
    constexpr std::string_view sql = R"(
        SELECT label, SUM(n) AS n FROM hits WHERE site = ?1 AND kind = ?2 AND day >= ?3
        GROUP BY label ORDER BY n DESC, label DESC LIMIT 12)";
    return query_rows(db, sql, {site, kind, first_day});
}

json::Value order_totals(DesignerDb& db, std::string_view site, int64_t since) {
    constexpr std::string_view sql = R"(
        SELECT COUNT(*) AS n, COALESCE(SUM(cents), 0) AS cents, MAX(currency) AS currency FROM orders
        WHERE site = ?1 AND status IN ('paid', 'done', 'new') AND time >= ?2)";
    return query_row(db, sql, {site, since});
}

json::Value entry_totals(DesignerDb& db, std::string_view site, int64_t since) {
    return query_row(db, "SELECT COUNT(*) AS n FROM entries WHERE site = ?1 AND time >= ?2", {site, since});
}

}  // namespace quenro
