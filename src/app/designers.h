#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/files.h"
#include "base/result.h"
#include "db/db.h"

namespace quenro {

struct SiteOwner {
    int64_t id = 0;
    std::string name;
};

// What the server keeps for each designer, by account name: a folder, a database and a lock.
// The databases stay open while they are used, and after that for as long as their connections fit within
// `most_connections`: then the one least recently used closes as another opens.
// For any number of threads.
class Designers {
public:
    // A database from which on bringing it up to date may take a while.
    static constexpr uintmax_t large_database_bytes = 8 << 20;

    Designers(Path folder, CoreDb& core_db, size_t most_connections = 4096);

    const Path& folder() const { return folder_; }
    Path folder_of(std::string_view name) const { return folder_ / name; }
    Path database_file_of(std::string_view name) const { return folder_of(name) / "data.db"; }

    // Opens the database unless it is open, making what is missing if there is such an account. Never null: when the
    // file won't open, that is logged, every statement fails with the reason, and the next call tries again.
    // It stays open for as long as the handle lasts. Not to be called within a transaction, for which `while_closed`
    // may be waiting. A database that isn't up to date is brought up to date first, which for a large one may take
    // seconds; one that another thread is opening is waited for. Work that the server's stop may cut short opens it so
    // that bringing it up to date gives up once the stop is requested: what was begun is undone, and the database
    // fails every statement with the reason.
    enum class OnStop { Finishes, GivesUp };
    std::shared_ptr<DesignerDb> database_of(std::string_view name, OnStop on_stop = OnStop::Finishes);

    // Closes the database and keeps it closed during `work`, which may move or replace its files but not ask for it.
    // Handles given out earlier fail from then on.
    Result<void> while_closed(std::string_view name, const std::function<Result<void>()>& work);

    // Who owns the site, if anyone. It is looked up in the core database once and then kept, until that commits.
    // A failed look-up is no answer, and is kept by nobody.
    DbResult<std::optional<SiteOwner>> owner_of(std::string_view site);

    // The owner's lock: held around whatever loads, changes and stores a designer's project or published folder.
    // That can take seconds, so take it on the slow pool only, and before any database.
    [[nodiscard]] std::unique_lock<std::mutex> lock(std::string_view name);

    // Called with each database as it first opens in this process, before anything else reads or writes it: for what
    // the last run left unfinished there. Set before the server serves.
    using Preparation = std::function<void(std::string_view name, DesignerDb&)>;
    void set_first_opening(Preparation prepare) { first_opening_ = std::move(prepare); }

    // The server's stop, for `OnStop::GivesUp`. Set before the server serves.
    void set_stop(std::stop_token stop) { stop_ = std::move(stop); }

    // Brings the designers' databases of `from_bytes` or more up to date, one after another, once for each version of
    // what that means, since it may build indexes and totals over all their rows: so that the first writes of a large
    // shop's visitors wait for none of it. For the start, once the server serves: a request for one of them that comes
    // first opens it at once, ahead of the rest, and waits for that one alone. The rest are brought up to date as they
    // open. Ends between two databases or inside one once the stop is requested, leaving the rest to the next start,
    // which notes the version as done only when every one of them was brought up to date. Logs what it does.
    void upgrade_large_databases(uintmax_t from_bytes = large_database_bytes);

    // Closes the databases that nobody has asked for within `idle_for`, giving how many, and the readers beyond those
    // usually kept of the others.
    size_t close_idle(Duration idle_for);

    // The databases open now, and the connections that they hold.
    size_t open_databases();
    const ConnectionBudget& connections() const { return connections_; }

private:
    struct Designer {
        std::mutex owner_mutex;
        std::mutex opening_mutex;                     // held while the database opens or closes
        std::shared_ptr<DesignerDb> database;         // guarded by `mutex_`
        std::list<Designer*>::iterator in_use_order;  // where it is in `open_`, while `database` is set
        bool was_opened = false;
        Instant last_asked{};  // guarded by `mutex_`
    };

    Designer& find(std::string_view name);
    // The accounts whose database and its log hold `from_bytes` or more.
    std::vector<std::string> large_databases(uintmax_t from_bytes);
    // Brings the databases of `names` up to date one after another until a stop, saying how it goes, and gives how
    // many it came through and whether each of those is up to date.
    std::pair<size_t, bool> upgrade_in_turn(const std::vector<std::string>& names, Instant began);
    // Handles to the databases open now, which keep them open as long as they last.
    std::vector<std::shared_ptr<DesignerDb>> open_databases_now();
    // Closes the database least recently used of those that nobody uses, telling whether there was one.
    bool close_one_idle();
    // Takes the database of the least recently used designer that nobody uses and that was last asked for before
    // `asked_before`, if any, out of those open. The caller closes it, under the lock that this gives.
    std::pair<std::shared_ptr<DesignerDb>, std::unique_lock<std::mutex>> take_idle(Instant asked_before);
    // After every database was in use at once, the connections went beyond the bound.
    void close_beyond_the_bound();
    void forget_database(Designer& designer);

    struct KnownOwner {
        std::optional<SiteOwner> owner;
        uint64_t core_commits = 0;  // the core's count when it was read
    };

    const Path folder_;
    CoreDb& core_db_;
    ConnectionBudget connections_;
    Preparation first_opening_;
    std::stop_token stop_;
    std::mutex mutex_;
    std::map<std::string, Designer, std::less<>> designers_;  // never shrinks, so references into it last
    std::list<Designer*> open_;                               // those with a database, the most recently used first
    std::mutex owners_mutex_;
    std::map<std::string, KnownOwner, std::less<>> owners_;
};

}  // namespace quenro
