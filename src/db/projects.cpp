#include "db/projects.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "base/clock.h"
#include "db/items.h"
#include "db/records.h"
#include "db/statistics.h"
#include "db/users.h"
#include "json/reader.h"
#include "json/writer.h"

namespace quenro {
namespace {

// A project's summary as its columns hold it.
struct SummaryColumns {
    std::optional<int64_t> pages;  // none until the row is summarised
    std::string publish;
    std::string share;  // as JSON
    int64_t shop = 0;
    std::string forms_url;  // not read by the list
};

}  // namespace
}  // namespace quenro

namespace quenro::json {

// clang-format off
template <> inline constexpr auto json_form<SummaryColumns> = record("SummaryColumns",
    key("pages", &SummaryColumns::pages),
    key("publish", &SummaryColumns::publish),
    key("share", &SummaryColumns::share),
    key("shop", &SummaryColumns::shop),
    key("forms_url", &SummaryColumns::forms_url));
// clang-format on

}  // namespace quenro::json

namespace quenro {
namespace {

constexpr int newest_versions_kept = 60;
// A body this long, of a project that has one already, is stored in a transaction apart from its version's.
constexpr size_t body_bytes_stored_apart = size_t{4} << 20U;
constexpr int64_t days_with_a_version_kept = 90;

// With the key that a batch of a table's rows is deleted by.
struct SiteTable {
    std::string_view name;
    std::string_view key = "rowid";
};
constexpr SiteTable tables_by_site[] = {
    {"entries"},
    {.name = "entry_days", .key = "site, day"},  // after the entries, whose deletion counts them out
    {"likes"},
    {"notes"},
    {.name = "hits", .key = "site, kind, day, label"},
    {"items"},
    {"items_search"},
    {"items_search_sites"},
    {"items_stale"},
    {"orders"},
    {.name = "order_days", .key = "site, day, currency"},  // after the orders, whose deletion counts them out
    {"stock"},
    {"shop_customers"},
    {"staff"},
    {"chat_people"},
    {"chat_msgs"},
    {"chat_writers"},
};

// The columns that came later, as a database from before them gets them: behind the body, which the indexes below
// make no matter. `pages` and `bytes` are NULL until the row is summarised.
struct AddedColumn {
    std::string_view table;
    std::string_view name;
    std::string_view addition;
    std::string_view afterwards{};  // what the rows that were there need then
    std::string_view and_then{};
};
constexpr AddedColumn added_columns[] = {
    {.table = "projects", .name = "pages", .addition = "ALTER TABLE projects ADD COLUMN pages INTEGER"},
    {.table = "projects",
     .name = "publish",
     .addition = "ALTER TABLE projects ADD COLUMN publish TEXT NOT NULL DEFAULT ''"},
    {.table = "projects",
     .name = "share",
     .addition = "ALTER TABLE projects ADD COLUMN share TEXT NOT NULL DEFAULT 'null'"},
    {.table = "projects",
     .name = "shop",
     .addition = "ALTER TABLE projects ADD COLUMN shop INTEGER NOT NULL DEFAULT 0"},
    {.table = "projects", .name = "bytes", .addition = "ALTER TABLE projects ADD COLUMN bytes INTEGER"},
    {.table = "projects",
     .name = "forms_url",
     .addition = "ALTER TABLE projects ADD COLUMN forms_url TEXT NOT NULL DEFAULT ''",
     .afterwards = "UPDATE projects SET pages = NULL"},
    {.table = "items", .name = "words", .addition = "ALTER TABLE items ADD COLUMN words TEXT NOT NULL DEFAULT ''"},
    {.table = "chat_people",
     .name = "wrote",
     .addition = "ALTER TABLE chat_people ADD COLUMN wrote INTEGER NOT NULL DEFAULT 0",
     .afterwards = R"(
        UPDATE chat_people SET wrote = 1 WHERE staff_id IS NULL
            AND EXISTS (SELECT 1 FROM chat_msgs m WHERE m.site = chat_people.site AND m.from_id = chat_people.id))",
     .and_then = R"(
        REPLACE INTO chat_writers(site, n) SELECT site, COUNT(*) FROM chat_people WHERE wrote = 1 GROUP BY site)"},
    {.table = "chat_people",
     .name = "latest",
     .addition = "ALTER TABLE chat_people ADD COLUMN latest INTEGER NOT NULL DEFAULT 0",
     .afterwards = R"(
        UPDATE chat_people SET latest = IIF(staff_id IS NOT NULL, 0, MAX(
            IFNULL((SELECT MAX(id) FROM chat_msgs m WHERE m.site = chat_people.site AND m.from_id = chat_people.id), 0),
            IFNULL((SELECT MAX(id) FROM chat_msgs m WHERE m.site = chat_people.site AND m.to_id = chat_people.id), 0))))"},
};

// Indexes of the columns above, which a database from before them has only once they are added.
constexpr std::string_view indexes_of_added_columns[] = {
    // These hold all that the list and the quota read, so that neither reaches a row, whose columns may lie behind
    // megabytes of body.
    R"(CREATE INDEX IF NOT EXISTS projects_listed
        ON projects(user_id, saved, id, name, size, pages, publish, shop, share))",
    "CREATE INDEX IF NOT EXISTS projects_measured ON projects(user_id, id, bytes)",
    // The staff's list takes the visitors with the latest messages from this, and who is online from the next.
    R"(CREATE INDEX IF NOT EXISTS chat_visitors_by_latest ON chat_people(site, latest)
        WHERE staff_id IS NULL AND gone = 0 AND latest > 0)",
    "CREATE INDEX IF NOT EXISTS chat_visitors_seen ON chat_people(site, seen) WHERE staff_id IS NULL",
};

Result<int64_t> count_elements(json::Reader& reader) {
    int64_t count = 0;
    TRY(reader.begin_array());
    for (; TRY(reader.next_element()); ++count) TRY(reader.skip_value());
    return count;
}

Result<ProjectSummary> read_summary(std::string_view body) {
    ProjectSummary summary{.has_shop = body.contains(R"("cart":true)")};
    json::Reader reader(body);

    TRY(reader.begin_object());
    while (const auto key = TRY(reader.next_key())) {
        if (*key == "pages" && TRY(reader.peek()) == json::Type::Array) {
            summary.pages = TRY(count_elements(reader));
        } else if (*key == "publish") {
            summary.publish = TRY(reader.read_value()).string_or();
        } else if (*key == "share") {
            summary.share = TRY(reader.read_value());
        } else if (*key == "forms_url") {
            summary.forms_url = TRY(reader.read_value()).string_or();
        } else {
            TRY(reader.skip_value());
        }
    }
    return summary;
}

// The summary of a row that has the columns `pages`, `publish`, `share` and `shop`, or nothing when it has none yet.
std::optional<ProjectSummary> stored_summary(const json::Value& row) {
    const auto columns = record_of<SummaryColumns>(row);
    if (!columns || !columns->pages) return std::nullopt;
    return ProjectSummary{.pages = *columns->pages,
                          .publish = columns->publish,
                          .share = json::parse(columns->share).value_or(json::Value()),
                          .has_shop = columns->shop != 0,
                          .forms_url = columns->forms_url};
}

// A document copied from another project, as a duplicate or a file from a colleague, can name that one's forms. As a
// save does, a summary made from a stored body keeps only an address that ends in the project's own id.
ProjectSummary summarize_stored(std::string_view body, std::string_view site) {
    auto summary = summarize_project(body);
    if (!summary.forms_url.ends_with(fmt::format("/api/form/{}", site))) summary.forms_url.clear();
    return summary;
}

DbResult<ProjectSummary> summary_of(DesignerDb& db, std::string_view site, const json::Value& row) {
    if (auto stored = stored_summary(row)) return std::move(*stored);
    return summarize_stored(TRY(project_body(db, site)).value_or(""), site);
}

// The summary of the body, and its length in bytes.
DbResult<> summarize_row(DesignerDb& db, std::string_view site) {
    const auto body = TRY(project_body(db, site)).value_or("");
    const auto summary = summarize_stored(body, site);
    return db.execute(
        "UPDATE projects SET pages = ?2, publish = ?3, share = ?4, shop = ?5, bytes = ?6, forms_url = ?7 WHERE id = ?1",
        {site, summary.pages, summary.publish, json::write(summary.share), summary.has_shop, std::ssize(body),
         summary.forms_url});
}

DbResult<> add_missing_columns(DesignerDb& db) {
    for (const auto& column : added_columns) {
        const auto found =
            TRY(db.select("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", {column.table, column.name}));
        if (!found.empty()) continue;
        TRY(db.transaction([&]() -> DbResult<> {
            TRY(db.execute(column.addition));
            for (const auto statement : {column.afterwards, column.and_then}) {
                if (!statement.empty()) TRY(db.execute(statement));
            }
            return {};
        }));
    }
    for (const auto index : indexes_of_added_columns) TRY(db.execute(index));
    return {};
}

DbResult<> summarize_unsummarized(DesignerDb& db) {
    return db.transaction([&]() -> DbResult<> {
        for (const auto& row : TRY(db.select("SELECT id FROM projects WHERE pages IS NULL OR bytes IS NULL"))) {
            TRY(summarize_row(db, row["id"].string_or()));
        }
        return {};
    });
}

// Summaries made before this version may hold the forms address of the project that a copy came from. The database's
// user version says which summaries it has.
constexpr int64_t summaries_version = 1;

DbResult<> summarize_earlier_summaries_again(DesignerDb& db) {
    const auto version = TRY(db.select_row("PRAGMA user_version"))["user_version"].i64_or();
    if (version >= summaries_version) return {};
    return db.transaction([&]() -> DbResult<> {
        TRY(summarize_projects_again(db));
        return db.execute(fmt::format("PRAGMA user_version = {}", summaries_version));
    });
}

DbResult<bool> is_newest_version(DesignerDb& db, const ProjectSave& save) {
    const auto same = TRY(db.select(
        "SELECT 1 FROM versions WHERE id = (SELECT MAX(id) FROM versions WHERE project_id = ?1) AND body = ?2",
        {save.site, save.body}));
    return !same.empty();
}

DbResult<> thin_versions(DesignerDb& db, std::string_view site, int64_t now) {
    return db.execute(R"(
        DELETE FROM versions WHERE project_id = ?1
            AND id NOT IN (SELECT id FROM versions WHERE project_id = ?1 ORDER BY id DESC LIMIT ?2)
            AND id NOT IN (SELECT MAX(id) FROM versions WHERE project_id = ?1 AND saved >= ?3 GROUP BY saved / ?4))",
                      {site, newest_versions_kept, now - days_with_a_version_kept * seconds_per_day, seconds_per_day});
}

// A save's body with what is stored beside it.
struct StoredBody {
    const ProjectSave& save;
    const std::string& body;
    ProjectSummary summary;
    int64_t saved = 0;
};

DbResult<> along_with_body(DesignerDb& db, const ProjectSave& save) {
    if (save.replaces_items) TRY(mark_items_lagging(db, save.site));
    return save.with_body ? save.with_body() : DbResult<>{};
}

DbResult<> insert_project(DesignerDb& db, const StoredBody& stored) {
    const auto& [save, body, summary, saved] = stored;
    TRY(db.execute(R"(
        INSERT INTO projects(id, user_id, name, body, saved, pages, publish, share, shop, bytes, forms_url)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11))",
                   {save.site, save.owner_id, save.name, body, saved, summary.pages, summary.publish,
                    json::write(summary.share), summary.has_shop, std::ssize(body), summary.forms_url}));
    return along_with_body(db, save);
}

DbResult<> update_project(DesignerDb& db, const StoredBody& stored) {
    const auto& [save, body, summary, saved] = stored;
    TRY(db.execute(R"(
        UPDATE projects SET name = ?2, body = ?3, saved = ?4, pages = ?5, publish = ?6, share = ?7, shop = ?8,
            bytes = ?9, forms_url = ?10
        WHERE id = ?1)",
                   {save.site, save.name, body, saved, summary.pages, summary.publish, json::write(summary.share),
                    summary.has_shop, std::ssize(body), summary.forms_url}));
    return along_with_body(db, save);
}

DbResult<int64_t> add_version(DesignerDb& db, const StoredBody& stored) {
    return db.insert("INSERT INTO versions(project_id, saved, user_id, body) VALUES (?1, ?2, ?3, ?4)",
                     {stored.save.site, stored.saved, stored.save.saver_id, stored.body});
}

// Those of the site's versions that a save wrote ahead of a body that it never stored.
DbResult<> drop_versions_ahead(DesignerDb& db, std::string_view site) {
    if (TRY(db.select("SELECT 1 FROM versions_ahead LIMIT 1")).empty()) return {};
    return db.execute("DELETE FROM versions WHERE project_id = ?1 AND id IN (SELECT version_id FROM versions_ahead)",
                      {site});
}

// The version first and the body next, each in a transaction of its own, so that the designer's other writes wait for
// one copy of a large body at a time. Until the body is stored, the version is marked as ahead of it.
DbResult<bool> store_apart(DesignerDb& db, const StoredBody& stored) {
    const auto& site = stored.save.site;
    TRY(drop_versions_ahead(db, site));
    const auto version = TRY(db.transaction([&]() -> DbResult<std::optional<int64_t>> {
        if (TRY(is_newest_version(db, stored.save))) return std::nullopt;
        const auto id = TRY(add_version(db, stored));
        TRY(db.execute("INSERT INTO versions_ahead(version_id) VALUES (?1)", {id}));
        return id;
    }));
    const auto updated = db.transaction([&]() -> DbResult<> {
        TRY(update_project(db, stored));
        if (!version) return {};
        TRY(db.execute("DELETE FROM versions_ahead WHERE version_id = ?1", {*version}));
        return thin_versions(db, site, stored.saved);
    });
    if (!updated && version) (void)drop_versions_ahead(db, site);
    TRY(updated);
    return version.has_value();
}

}  // namespace

ProjectSummary summarize_project(std::string_view body) {
    return read_summary(body).value_or(ProjectSummary{});
}

// Each step, and each change to one, shows in `projects_upgrade_steps`, so that a new version's start brings the large
// databases up to date before their visitors ask.
DbResult<> bring_projects_up_to_date(DesignerDb& db) {
    TRY(add_missing_columns(db));
    TRY(lay_out_hits(db));
    // What a crash left of saves that had written a version and not yet its body.
    TRY(db.execute("DELETE FROM versions WHERE id IN (SELECT version_id FROM versions_ahead)"));
    TRY(summarize_earlier_summaries_again(db));
    return summarize_unsummarized(db);
}

std::string projects_upgrade_steps() {
    // The hits are laid out as the schema's table says, and the rest have no more to them than these.
    auto steps =
        fmt::format("versions ahead dropped; summaries {}; hits laid out as the schema says\n", summaries_version);
    for (const auto& column : added_columns) {
        steps += fmt::format("{}.{}: {}; {}; {}\n", column.table, column.name, column.addition, column.afterwards,
                             column.and_then);
    }
    for (const auto index : indexes_of_added_columns) steps += fmt::format("{}\n", index);
    return steps;
}

DbResult<> summarize_projects_again(DesignerDb& db) {
    return db.transaction([&]() -> DbResult<> {
        TRY(db.execute("UPDATE projects SET pages = NULL"));
        return summarize_unsummarized(db);
    });
}

DbResult<> insert_site_owner(CoreDb& db, std::string_view site, int64_t user_id) {
    return db.execute("INSERT OR IGNORE INTO sites(id, user_id) VALUES (?1, ?2)", {site, user_id});
}

DbResult<> delete_site_owner(CoreDb& db, std::string_view site) {
    return db.execute("DELETE FROM sites WHERE id = ?1", {site});
}

DbResult<int64_t> count_owned_sites(CoreDb& db, int64_t user_id) {
    return TRY(db.select_row("SELECT COUNT(*) AS n FROM sites WHERE user_id = ?1", {user_id}))["n"].i64_or();
}

DbResult<std::vector<std::string>> owned_sites(CoreDb& db, int64_t user_id) {
    std::vector<std::string> ids;
    for (const auto& row : TRY(db.select("SELECT id FROM sites WHERE user_id = ?1 ORDER BY id", {user_id}))) {
        ids.push_back(row["id"].string_or());
    }
    return ids;
}

DbResult<bool> owns_project(DesignerDb& db, std::string_view site, int64_t user_id) {
    return !TRY(db.select("SELECT 1 FROM projects WHERE id = ?1 AND user_id = ?2", {site, user_id})).empty();
}

DbResult<std::optional<std::string>> project_name(DesignerDb& db, std::string_view site) {
    return db.select_text("SELECT name FROM projects WHERE id = ?1", {site});
}

DbResult<std::optional<std::string>> project_body(DesignerDb& db, std::string_view site) {
    return db.select_text("SELECT body FROM projects WHERE id = ?1", {site});
}

DbResult<ProjectSummary> project_summary(DesignerDb& db, std::string_view site) {
    const auto row =
        TRY(db.select_row("SELECT pages, publish, share, shop, forms_url FROM projects WHERE id = ?1", {site}));
    if (row.is_null()) return ProjectSummary{};
    return summary_of(db, site, row);
}

DbResult<std::string> project_address(DesignerDb& db, std::string_view site) {
    const auto rows = TRY(db.select("SELECT publish FROM projects WHERE id = ?1", {site}));
    return rows.empty() ? std::string() : rows.front()["publish"].string_or();
}

DbResult<std::vector<std::string>> project_ids(DesignerDb& db, int64_t user_id) {
    const auto rows = TRY(db.select("SELECT id FROM projects WHERE user_id = ?1 ORDER BY saved, rowid", {user_id}));
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row["id"].string_or());
    return ids;
}

DbResult<json::Array> projects_with_bodies(DesignerDb& db, int64_t user_id) {
    return db.select("SELECT id, name, body, saved FROM projects WHERE user_id = ?1 ORDER BY saved, rowid", {user_id});
}

DbResult<json::Array> list_projects(DesignerDb& db, int64_t user_id) {
    // An account that is gone owns nothing.
    const auto owner = TRY(account_name(db.core(), user_id));
    if (!owner) return json::Array();
    auto projects = TRY(db.select(R"(
        SELECT p.id, p.name, p.saved, p.size, ?2 AS owner, 1 AS mine,
            (SELECT COUNT(*) FROM entries WHERE site = p.id AND seen = 0) AS new_entries,
            (SELECT COUNT(*) FROM orders WHERE site = p.id AND seen = 0) AS new_orders,
            p.pages, p.publish, p.share, p.shop
        FROM projects p
        WHERE p.user_id = ?1 ORDER BY p.saved DESC, p.rowid DESC)",
                                  {user_id, *owner}));
    for (auto& project : projects) {
        auto summary = TRY(summary_of(db, project["id"].string_or(), project));
        project.set("pages", summary.pages);
        project.set("publish", std::move(summary.publish));
        project.set("share", std::move(summary.share));
        project.set("shop", summary.has_shop);
    }
    return projects;
}

DbResult<int64_t> other_projects_bytes(DesignerDb& db, int64_t user_id, std::string_view site) {
    const auto sum =
        TRY(db.select_row("SELECT SUM(bytes) AS n FROM projects WHERE user_id = ?1 AND id != ?2", {user_id, site}));
    return sum["n"].i64_or();
}

DbResult<json::Array> list_versions(DesignerDb& db, std::string_view site) {
    auto versions = TRY(db.select(R"(
        SELECT v.id, v.saved, v.size, v.user_id AS by
        FROM versions v WHERE v.project_id = ?1 ORDER BY v.id DESC)",
                                  {site}));
    // By the name of the account that saved it, or nothing where that is gone.
    std::map<int64_t, std::string> names;
    for (auto& version : versions) {
        const auto id = version["by"].i64_or();
        auto known = names.find(id);
        if (known == names.end()) known = names.emplace(id, TRY(account_name(db.core(), id)).value_or("")).first;
        version.set("by", known->second);
    }
    return versions;
}

DbResult<std::optional<std::string>> version_body(DesignerDb& db, std::string_view site, int64_t version) {
    return db.select_text("SELECT body FROM versions WHERE project_id = ?1 AND id = ?2", {site, version});
}

DbResult<bool> project_exists(DesignerDb& db, std::string_view site) {
    return TRY(db.select_text("SELECT 1 FROM projects WHERE id = ?1", {site})).has_value();
}

DbResult<bool> save_project(DesignerDb& db, const ProjectSave& save) {
    // The rows' `size` is the body's length, which SQLite counts in a text ending in NUL: given a view, it would copy
    // the body for each row, while holding the database.
    const std::string body(save.body);
    const StoredBody stored{.save = save, .body = body, .summary = summarize_project(body), .saved = now_secs()};
    const bool is_new = !TRY(project_exists(db, save.site));
    if (!is_new && body.size() >= body_bytes_stored_apart) return store_apart(db, stored);

    return db.transaction([&]() -> DbResult<bool> {
        TRY(is_new ? insert_project(db, stored) : update_project(db, stored));
        if (TRY(is_newest_version(db, save))) return false;
        TRY(add_version(db, stored));
        TRY(thin_versions(db, save.site, stored.saved));
        return true;
    });
}

DbResult<bool> delete_project_row(DesignerDb& db, std::string_view site, int64_t user_id) {
    return TRY(db.change("DELETE FROM projects WHERE id = ?1 AND user_id = ?2", {site, user_id})) > 0;
}

DbResult<> delete_site_rows(DesignerDb& db, std::string_view site) {
    // Small enough that visitors' writes wait for no more than a few milliseconds between them.
    constexpr int64_t rows_at_once = 1000;
    for (const auto& table : tables_by_site) {
        const auto some = fmt::format("DELETE FROM {0} WHERE ({1}) IN (SELECT {1} FROM {0} WHERE site = ?1 LIMIT ?2)",
                                      table.name, table.key);
        // Each batch commits together with the visitors' writes that came meanwhile.
        while (TRY(db.grouped([&] { return db.change(some, {site, rows_at_once}); })) == rows_at_once) {
        }
    }
    return db.execute("DELETE FROM settings WHERE key IN ('shop:' || ?1, 'chat:' || ?1)", {site});
}

}  // namespace quenro
