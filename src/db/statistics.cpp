#include "db/statistics.h"

#include "base/clock.h"
#include "base/log.h"
#include "embedded/designer_schema.h"

namespace quenro {

namespace {

// ?1 the site, ?2 the start of the period, ?3 its first day and ?4 the start of the next: the days after the first come
// from their totals, and the first, which the period enters at its start, from its own rows.
DbResult<json::Value> period_totals(DesignerDb& db, std::string_view sql, std::string_view site, int64_t since) {
    const auto next_day = since - (since % seconds_per_day) + seconds_per_day;
    return db.select_row(sql, {site, since, day_key(since), next_day});
}

}  // namespace

void count_hit(DesignerDb& db, const Hit& hit) {
    constexpr std::string_view sql = R"(
        INSERT INTO hits(site, day, kind, label, n) VALUES (?1, ?2, ?3, ?4, 1)
        ON CONFLICT(site, day, kind, label) DO UPDATE SET n = n + 1)";
    const auto counted = db.grouped([&] { return db.execute(sql, {hit.site, today(), hit.kind, hit.label}); });
    if (!counted) log_failure("couldn't count a hit on {}: {}", hit.site, counted.error().message);
}

DbResult<> lay_out_hits(DesignerDb& db) {
    if (TRY(db.select("SELECT 1 FROM pragma_table_list('hits') WHERE wr = 0")).empty()) return {};
    // The table as the schema makes it, where the old one stands aside meanwhile.
    const auto& schema = embedded::designer_schema;
    const auto start = schema.find("CREATE TABLE IF NOT EXISTS hits(");
    const auto table = schema.substr(start, schema.find(';', start) - start);
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("ALTER TABLE hits RENAME TO hits_by_day"));
        TRY(db.execute(table));
        TRY(db.execute(R"(
            INSERT INTO hits(site, day, kind, label, n)
                SELECT site, day, kind, label, n FROM hits_by_day ORDER BY site, kind, day, label)"));
        return db.execute("DROP TABLE hits_by_day");
    });
}

DbResult<json::Array> views_per_day(DesignerDb& db, std::string_view site, std::string_view first_day) {
    constexpr std::string_view sql = R"(
        SELECT day, SUM(n) AS n FROM hits WHERE site = ?1 AND kind = 'view' AND day >= ?2
        GROUP BY day ORDER BY day)";
    return db.select(sql, {site, first_day});
}

DbResult<json::Array> top_labels(DesignerDb& db, std::string_view site, std::string_view kind,
                                 std::string_view first_day) {
    // Of labels with the same count, the last in the order of labels comes first, as the rows alone have always given
    // them; any index might give another order if this didn't say.
    constexpr std::string_view sql = R"(
        SELECT label, SUM(n) AS n FROM hits WHERE site = ?1 AND kind = ?2 AND day >= ?3
        GROUP BY label ORDER BY n DESC, label DESC LIMIT 12)";
    return db.select(sql, {site, kind, first_day});
}

DbResult<json::Value> order_totals(DesignerDb& db, std::string_view site, int64_t since) {
    constexpr std::string_view sql = R"(
        SELECT COALESCE(SUM(n), 0) AS n, COALESCE(SUM(cents), 0) AS cents, MAX(currency) AS currency FROM (
            SELECT n, cents, currency FROM order_days WHERE site = ?1 AND day > ?3 AND n > 0
            UNION ALL
            SELECT 1, cents, currency FROM orders
            WHERE site = ?1 AND status IN ('paid', 'done', 'new') AND time >= ?2 AND time < ?4))";
    return period_totals(db, sql, site, since);
}

DbResult<json::Value> entry_totals(DesignerDb& db, std::string_view site, int64_t since) {
    constexpr std::string_view sql = R"(
        SELECT COALESCE(SUM(n), 0) AS n FROM (
            SELECT n FROM entry_days WHERE site = ?1 AND day > ?3
            UNION ALL
            SELECT 1 FROM entries WHERE site = ?1 AND time >= ?2 AND time < ?4))";
    return period_totals(db, sql, site, since);
}

}  // namespace quenro
