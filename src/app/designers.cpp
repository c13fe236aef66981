/*
 * Opens each designer's database on demand, keeps it open for later requests, and closes idle
 * ones, least recently asked first, to hold the number of connections down. mutex_ guards the map
 * of designers and the list of open databases, and is held only briefly. A designer's
 * opening_mutex is held through a whole opening or closing, and is taken before mutex_; take_idle
 * goes the other way round and so only tries it. Owners of sites are cached apart, under
 * owners_mutex_.
 */
#include "app/designers.h"

#include <chrono>
#include <filesystem>
#include <ranges>
#include <utility>
#include <vector>

#include "base/log.h"
#include "db/users.h"

namespace quenro {
namespace {

// The cache of owners is emptied when it reaches this size.
constexpr size_t most_known_owners = 100'000;

// A database that takes this long to bring up to date is worth a line of its own; many quick ones get a line of
// progress once in a while.
constexpr double seconds_for_a_line_of_its_own = 1;
constexpr double seconds_between_progress_lines = 5;

double seconds_since(Instant began) {
    return std::chrono::duration<double>(Clock::now() - began).count();
}

uintmax_t file_bytes(const Path& file) {
    std::error_code failed;
    const auto bytes = std::filesystem::file_size(file, failed);
    // A missing file counts as empty, as a database often has no "-wal" file beside it.
    return failed ? 0 : bytes;
}

}  // namespace

Designers::Designers(Path folder, CoreDb& core_db, size_t most_connections)
    : folder_(std::move(folder)),
      core_db_(core_db),
      connections_(most_connections, [this] { return close_one_idle(); }) {}

std::shared_ptr<DesignerDb> Designers::database_of(std::string_view name, OnStop on_stop) {
    auto& designer = find(name);
    const auto open_one = [&]() -> std::shared_ptr<DesignerDb> {
        const std::lock_guard lock(mutex_);
        if (!designer.database) return nullptr;
        // Moves the entry to the front without copying it, so in_use_order stays valid. take_idle
        // relies on this order.
        open_.splice(open_.begin(), open_, designer.in_use_order);
        designer.last_asked = Clock::now();
        return designer.database;
    };
    if (auto database = open_one()) {
        // The local pointer counts as a use, so this can't close the database that is about to be
        // returned.
        close_beyond_the_bound();
        return database;
    }

    const std::lock_guard opening(designer.opening_mutex);
    // Another thread may have opened it while this one waited for opening_mutex. Without the
    // second look, both would open it.
    if (auto database = open_one()) return database;
    // A request may outlive its account, and what it wrote then would be left for the next account of that name.
    // A folder that isn't made shows as a database that won't open.
    if (const auto account = user_by_name(core_db_, name); account && *account) (void)make_folder(folder_of(name));
    // A default token can't be stopped, so other callers get their database even while the server
    // is stopping.
    const auto stop = on_stop == OnStop::GivesUp ? stop_ : std::stop_token();
    auto database = std::make_shared<DesignerDb>(database_file_of(name), core_db_, &connections_, stop);
    if (const auto open = database->check_open(); !open) {
        log_failure("couldn't open the database of {}: {}", name, open.error().message);
        // The caller gets the failed database and can read its error, but it isn't kept, so the
        // next request tries again.
        return database;
    }
    // The flag is set whether or not there is a callback, which runs at most once for a designer
    // and before other threads can get the database. opening_mutex is held here, so the callback
    // must not ask for the same name.
    if (!std::exchange(designer.was_opened, true) && first_opening_) first_opening_(name, *database);
    const std::lock_guard lock(mutex_);
    designer.database = database;
    designer.in_use_order = open_.insert(open_.begin(), &designer);
    designer.last_asked = Clock::now();
    return database;
}

std::vector<std::string> Designers::large_databases(uintmax_t from_bytes) {
    std::vector<std::string> large;
    for (const auto& user : all_users(core_db_)) {
        const auto file = database_file_of(user.name);
        // Committed changes can wait in the "-wal" file until SQLite moves them over, so both
        // files count.
        if (file_bytes(file) + file_bytes(file.native() + "-wal") >= from_bytes) large.push_back(user.name);
    }
    return large;
}

void Designers::upgrade_large_databases(uintmax_t from_bytes) {
    const auto digest = DesignerDb::schema_digest();
    // The digest is noted only after a run in which every large database came up to date, so a
    // match means that there is nothing to do.
    if (were_brought_up_to(core_db_, digest)) return;
    const auto began = Clock::now();
    const auto large = large_databases(from_bytes);
    if (!large.empty()) {
        log_info("bringing {} large database{} up to date while serving; a request for one of them brings it first",
                 large.size(), large.size() == 1 ? "" : "s");
    }
    const auto [done, all_up_to_date] = upgrade_in_turn(large, began);
    if (done < large.size()) {
        log_info("stopped bringing the large databases up to date after {} of {}; the next start goes on", done,
                 large.size());
        return;
    }
    // After a failure nothing is noted, and the next start goes through all of them again.
    if (!all_up_to_date) return;
    // Noted even when no database was large, which spares the next start the measuring.
    if (const auto noted = note_brought_up_to(core_db_, digest); !noted) {
        log_failure("couldn't note that the large databases are up to date: {}", noted.error().message);
    }
    if (large.empty()) return;
    log_info("brought {} large database{} up to date while serving ({:.1f} s)", large.size(),
             large.size() == 1 ? "" : "s", seconds_since(began));
}

std::pair<size_t, bool> Designers::upgrade_in_turn(const std::vector<std::string>& names, Instant began) {
    size_t done = 0;
    bool all_up_to_date = true;
    auto last_line = began;
    for (const auto& name : names) {
        if (stop_.stop_requested()) break;
        const auto opening = Clock::now();
        // GivesUp lets a stop cut the opening short. The result then says nothing about the
        // database, so the stop is checked again before it is counted.
        const bool is_up_to_date = database_of(name, OnStop::GivesUp)->is_up_to_date();
        // What a stop left undone is for the next start.
        if (stop_.stop_requested()) break;
        ++done;
        if (!is_up_to_date) {
            all_up_to_date = false;
            log_failure("couldn't bring the database of {} up to date; the next start tries again", name);
        } else if (seconds_since(opening) >= seconds_for_a_line_of_its_own) {
            log_info("the database of {} is up to date ({:.1f} s; {} of {})", name, seconds_since(opening), done,
                     names.size());
        } else if (seconds_since(last_line) >= seconds_between_progress_lines) {
            log_info("{} of {} large databases are up to date ({:.1f} s)", done, names.size(), seconds_since(began));
        } else {
            // Skips the update of last_line, which marks the last line written. With databases
            // that take 0.1 seconds each, a line comes about every fifty.
            continue;
        }
        last_line = Clock::now();
    }
    return {done, all_up_to_date};
}

void Designers::close_beyond_the_bound() {
    // Ends too when no database is idle, so the count can stay above the bound while all of them
    // are in use.
    while (connections_.in_use() > connections_.most() && close_one_idle()) {
    }
}

bool Designers::close_one_idle() {
    // A reader that a crowd of reads opened beyond those kept gives back its place only as its database closes, since
    // SQLite keeps its descriptor until then.
    const auto [closing, opening] = take_idle(Instant::max());
    if (!closing) return false;
    // mutex_ is free by now, so other designers aren't held up. `opening` is still locked, so a
    // request for this one waits until the file is closed.
    closing->close();
    return true;
}

size_t Designers::close_idle(Duration idle_for) {
    const auto asked_before = Clock::now() - idle_for;
    size_t closed = 0;
    // Each round searches the list afresh, since it can change while a database closes.
    for (auto idle = take_idle(asked_before); idle.first; idle = take_idle(asked_before)) {
        idle.first->close();
        ++closed;
    }
    // Those that stay give back what a crowd of reads opened beyond their usual readers.
    for (const auto& database : open_databases_now()) database->close_surplus_readers();
    return closed;
}

std::pair<std::shared_ptr<DesignerDb>, std::unique_lock<std::mutex>> Designers::take_idle(Instant asked_before) {
    const std::lock_guard lock(mutex_);
    for (auto* designer : open_ | std::views::reverse) {
        // The list runs from the most recently asked to the least, so from the back the first one
        // that is too recent ends the search.
        if (designer->last_asked >= asked_before) break;
        // One in use stays, and one that is being opened or closed already is left to whoever does that.
        if (designer->database.use_count() > 1) continue;
        // Other threads hold opening_mutex while they wait for mutex_, so waiting for it here
        // could deadlock.
        std::unique_lock opening(designer->opening_mutex, std::try_to_lock);
        if (!opening.owns_lock()) continue;
        // Copied before it is forgotten; otherwise the last pointer would go and the database
        // would be destroyed under mutex_.
        auto database = designer->database;
        forget_database(*designer);
        return {std::move(database), std::move(opening)};
    }
    return {};
}

// The caller holds mutex_. A null database also marks in_use_order as no longer valid.
void Designers::forget_database(Designer& designer) {
    if (!designer.database) return;
    open_.erase(designer.in_use_order);
    designer.database = nullptr;
}

std::vector<std::shared_ptr<DesignerDb>> Designers::open_databases_now() {
    const std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<DesignerDb>> open;
    open.reserve(open_.size());
    // The copies let the caller work without mutex_, and count as uses, so none of these is taken
    // as idle meanwhile.
    for (auto* designer : open_) open.push_back(designer->database);
    return open;
}

size_t Designers::open_databases() {
    const std::lock_guard lock(mutex_);
    return open_.size();
}

DbResult<std::optional<SiteOwner>> Designers::owner_of(std::string_view site) {
    // Read before the query. If a commit comes in between, the entry carries the older count and
    // is looked up again; read afterwards, the count could vouch for an owner who has just
    // changed.
    const auto commits = core_db_.commit_count();
    {
        const std::lock_guard lock(owners_mutex_);
        const auto known = owners_.find(site);
        if (known != owners_.end() && known->second.core_commits == commits) return known->second.owner;
    }

    const auto row = TRY(core_db_.select_row(
        "SELECT s.user_id, u.name FROM sites s JOIN users u ON u.id = s.user_id WHERE s.id = ?1", {site}));
    std::optional<SiteOwner> owner;
    if (!row.is_null()) owner = SiteOwner{.id = row["user_id"].i64_or(), .name = row["name"].string_or()};

    const std::lock_guard lock(owners_mutex_);
    // Visitors can name any number of sites that don't exist.
    if (owners_.size() >= most_known_owners) owners_.clear();
    // A site without an owner is remembered as well, so repeated requests for it cost no query
    // until the next commit.
    owners_.insert_or_assign(std::string(site), KnownOwner{.owner = owner, .core_commits = commits});
    return owner;
}

Result<void> Designers::while_closed(std::string_view name, const std::function<Result<void>()>& work) {
    auto& designer = find(name);
    // Held until the work is done, so requests for this database wait. The work must not ask for
    // it through database_of, which would wait for itself.
    const std::lock_guard opening(designer.opening_mutex);
    std::shared_ptr<DesignerDb> database;
    {
        const std::lock_guard lock(mutex_);
        database = designer.database;
        forget_database(designer);
    }
    // Others may still hold a pointer to it, so it is closed outright rather than when the last of
    // them lets go.
    if (database) database->close();
    return work();
}

std::unique_lock<std::mutex> Designers::lock(std::string_view name) {
    // A mutex apart from opening_mutex, so its holder can still ask for the database.
    return std::unique_lock(find(name).owner_mutex);
}

Designers::Designer& Designers::find(std::string_view name) {
    const std::lock_guard lock(mutex_);
    // Makes an empty entry for a new name. Callers use the reference after mutex_ is released, so
    // entries must stay in place while others are added.
    return designers_[std::string(name)];
}

}  // namespace quenro
