#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/files.h"
#include "base/result.h"
#include "db/turns.h"
#include "json/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quenro {

// The database's own message. It passes for an Error wherever the cause doesn't matter.
struct DbError : Error {
    bool is_unique_violation = false;
    // The file stayed locked, by another connection or program, beyond the busy timeout: trying again may succeed.
    bool is_busy = false;
    // For a busy one: the statement that waited, and the file it waited for.
    std::string what_waited{};
};

template <class T = void>
using DbResult = Result<T, DbError>;

// A text followed by a NUL, which SQLite then needn't copy to add one, as it does for a function such as length().
struct TerminatedText {
    std::string_view text;  // text.data()[text.size()] is '\0'
};

// The value of a numbered parameter. It borrows a text for the length of the call.
struct Parameter {
    Parameter(std::nullptr_t) {}
    Parameter(std::integral auto number) : value(static_cast<int64_t>(number)) {}
    Parameter(double number) : value(number) {}
    Parameter(std::string_view text) : value(text) {}
    Parameter(const std::string& text) : value(TerminatedText{text}) {}
    Parameter(const char* text) : value(TerminatedText{text}) {}
    template <class T>
    Parameter(const std::optional<T>& maybe) : Parameter(maybe ? Parameter(*maybe) : Parameter(nullptr)) {}

    std::variant<std::nullptr_t, int64_t, double, std::string_view, TerminatedText> value = nullptr;
};

using Parameters = std::initializer_list<Parameter>;

// The connections that databases may hold at once, as a process may open only so many files. Each connection holds a
// few: its file and its log, and a part of the memory that the connections of its database share. For any number of
// threads.
class ConnectionBudget {
public:
    // `make_room` closes a database that nobody uses, telling whether there was one. It is called without any lock of
    // the budget's held.
    explicit ConnectionBudget(size_t most, std::function<bool()> make_room = {})
        : most_(std::max<size_t>(most, 1)), make_room_(std::move(make_room)) {}

    // Room for one more connection, made by closing idle databases where needed. False when there is none.
    bool take();
    // Room for one more connection if some is free, closing nothing. False when there is none.
    bool take_if_free();
    // The same, waiting a moment for a connection to be given back when nothing can be closed, and then beyond the
    // bound: for a connection that a request can't do without. A crowd of requests to more databases than fit thus
    // takes turns, rather than running the process out of files.
    void take_even_beyond();
    void give_back();

    size_t most() const { return most_; }
    size_t in_use() const { return in_use_.load(std::memory_order_relaxed); }

private:
    void say_once_that_it_is_full();

    const size_t most_;
    const std::function<bool()> make_room_;
    std::atomic<size_t> in_use_ = 0;
    std::atomic_flag has_said_full_;
    std::mutex given_back_mutex_;
    std::condition_variable given_back_;
};

// One SQLite database, for any number of threads: they take turns, a statement or a transaction at a time.
// A database in a file opens connections for reading as reads come, up to a few at once, so that a read outside a
// transaction waits for no write, nor for its commit, nor for another read, and sees what was last committed. Those
// connections stay open for the next reads. A transaction's own reads see its writes.
// The write-ahead log is copied into the database by the thread whose commit made it long, after that commit, once the
// thread has let go of the connection and, for a long log, the grouped writes that came meanwhile have had their turn.
//
// `sql` is one statement, prepared once and kept, so it is always a fixed text: values go in as parameters.
// A connection that couldn't be opened, or was closed, fails every statement with the reason.
class Db {
public:
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db();

    DbResult<> execute(std::string_view sql, Parameters parameters = {});
    // The same, giving the number of rows changed.
    DbResult<int64_t> change(std::string_view sql, Parameters parameters = {});
    // The same, giving the new row's id.
    DbResult<int64_t> insert(std::string_view sql, Parameters parameters = {});
    // Doesn't wait for the disk, so a power cut may undo it, though it never harms the file or another write.
    // For what is written all the time and soon out of date. It can't be part of a transaction.
    DbResult<> execute_unsynced(std::string_view sql, Parameters parameters = {});

    // Each row is an object keyed by column name; a blob reads as null.
    DbResult<json::Array> select(std::string_view sql, Parameters parameters = {});
    // The first row, or null.
    DbResult<json::Value> select_row(std::string_view sql, Parameters parameters = {});
    // The first column of the first row as text, or nothing. Spares a large text the copy out of a row.
    DbResult<std::optional<std::string>> select_text(std::string_view sql, Parameters parameters = {});

    // Calls `work`, which gives a Result, with the connection to itself. Its statements are committed when it
    // succeeds, and rolled back when it fails or throws. Transactions nest.
    template <class Work>
    std::invoke_result_t<Work> transaction(Work work) {
        const CheckpointAfter checkpoint(*this);
        Transaction scope(*this);
        TRY(scope.begin());
        auto done = work();
        if (done) TRY(scope.commit());
        return done;
    }

    // For the small writes that many visitors make at once. `work` is a transaction's work, as above, committed in a
    // group with the writes that other threads hand in while a commit is under way: each runs in a savepoint of its
    // own, so that one that fails is undone alone. This returns once the commit that holds the write is on disk, with
    // the failure of the write or else of that commit. `work` may run on whichever thread commits the group, while
    // this one waits. Within a transaction of this thread's, it is a transaction nested in that one.
    // A write whose statement makes SQLite undo the whole transaction, as a full disk or a trigger's RAISE(ROLLBACK)
    // does, fails alone too: the others are done again in a fresh one, so `work` may run more than once, and only
    // its last run counts.
    template <class Work>
    std::invoke_result_t<Work> grouped(Work work) {
        if (transaction_owner_ == std::this_thread::get_id()) return transaction(std::move(work));
        std::optional<std::invoke_result_t<Work>> outcome;
        auto keep_outcome = [&] {
            outcome.emplace(work());
            return outcome->has_value();
        };
        using KeepOutcome = decltype(keep_outcome);
        const auto committed = commit_in_group(
            {.run = [](void* keep) { return (*static_cast<KeepOutcome*>(keep))(); }, .work = &keep_outcome});
        if (!outcome || (*outcome && !committed)) return std::unexpected(committed.error());
        return std::move(*outcome);
    }

    // How many times this connection has committed, counted once each commit is done. What was read after this gave
    // a number is current for as long as it gives the same. Other programs' commits don't count.
    uint64_t commit_count() const { return commit_count_.load(std::memory_order_acquire); }

    // Succeeds while the connection is open; otherwise says why it isn't.
    DbResult<> check_open();
    // Whether the opening brought the file up to date, beyond its schema too, or found it so.
    bool is_up_to_date() const { return is_up_to_date_.load(std::memory_order_acquire); }
    // Waits for the statements under way and lets go of the file.
    void close();

    // The connections open now, the writing one among them.
    size_t connection_count();
    // Closes the readers that nobody uses beyond those kept for the next reads, which a crowd of reads opened. Their
    // places in the budget are given back as the database closes, when SQLite closes the last of their descriptors;
    // until then the next readers take them.
    void close_surplus_readers();

protected:
    Db() = default;
    // Fails every statement with `reason`, opening nothing.
    explicit Db(DbError reason) : closed_because_(std::move(reason)) {}

    // What brings a file up to date beyond its schema, once it is open; false when it failed, which it has logged.
    using Upgrade = std::function<bool()>;

    // Opens `file`, makes what is missing of `schema` and runs `upgrade`, if given. A file is brought up to date once
    // in a process: opened again as it was left, it only opens.
    // Its connections count in `budget`, if given: the writing one even beyond it, those for reading only within it.
    // Once `stop` is requested, bringing the file up to date gives up, waiting neither for its statements nor for
    // another program's lock: what it had begun is undone, and the connection closes unless only `upgrade` was left.
    void open(const Path& file, std::string_view schema, ConnectionBudget* budget = nullptr,
              const Upgrade& upgrade = {}, std::stop_token stop = {});
    // Opens a file that exists already, and never writes it.
    void open_for_reading(const Path& file);

private:
    class Transaction {
    public:
        explicit Transaction(Db& db) : db_(db), lock_(db.mutex_) {}
        ~Transaction();

        DbResult<> begin();
        DbResult<> commit();

    private:
        Db& db_;
        std::lock_guard<TakingTurns> lock_;
        bool is_open_ = false;
    };

    // A cached statement in use; it is reset when this goes.
    using Running = std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)>;
    using Statements = std::map<std::string, sqlite3_stmt*, std::less<>>;

    // A connection that only reads, with its statements.
    struct Reader {
        sqlite3* connection = nullptr;
        Statements statements;
    };
    // A reader lent to one thread, given back as this goes.
    class ReaderLoan {
    public:
        ReaderLoan() = default;
        ReaderLoan(Db& db, std::unique_ptr<Reader> reader) : db_(&db), reader_(std::move(reader)) {}
        ReaderLoan(ReaderLoan&& other) noexcept = default;
        ReaderLoan& operator=(ReaderLoan&& other) = delete;
        ~ReaderLoan();

        Reader* operator->() const { return reader_.get(); }
        explicit operator bool() const { return reader_ != nullptr; }

    private:
        Db* db_ = nullptr;
        std::unique_ptr<Reader> reader_;
    };

    // A statement that reads, with the connection that runs it, held until it is done.
    struct Reading {
        ReaderLoan reader;
        std::unique_lock<TakingTurns> lock;
        Running statement;
    };

    // A write waiting for its group's commit.
    struct GroupedWrite {
        bool (*run)(void* work);  // calls `work`, telling whether it succeeded
        void* work;
        DbResult<> committed{};
        std::exception_ptr exception{};
        bool is_done = false;
    };

    // Copies the log into the database as it goes out of scope, if this thread's commit claimed that, whatever
    // happened meanwhile.
    class CheckpointAfter {
    public:
        explicit CheckpointAfter(Db& db) : db_(db) {}
        CheckpointAfter(const CheckpointAfter&) = delete;
        CheckpointAfter& operator=(const CheckpointAfter&) = delete;
        ~CheckpointAfter() { db_.checkpoint_if_claimed(); }

    private:
        Db& db_;
    };

    // Gives the failure of the group's commit or of the write's savepoint; an exception of the write's is thrown.
    DbResult<> commit_in_group(GroupedWrite write);
    // Tells each write its outcome, or hands it what was thrown; it never throws itself, so the next group runs.
    void commit_group(std::span<GroupedWrite* const> group) noexcept;
    // Runs the writes in one transaction and commits it, unless a write's statement makes SQLite undo the whole
    // transaction: then it gives that write, and the others are left to run again.
    GroupedWrite* commit_or_find_undoing(std::span<GroupedWrite* const> writes);
    void run_in_savepoint(GroupedWrite& write);

    // Tells whether the file was up to date already, and so was spared the schema.
    DbResult<bool> connect(const Path& file, std::string_view schema);
    // While a file is brought up to date, its statements and its waits for other connections' locks end once
    // `opening_stop_` is requested. Called by SQLite on the thread that runs them.
    void give_up_on_stop();
    void wait_for_locks_again();
    static int stop_requested(void* db);
    static int wait_unless_stopping(void* db, int waits);
    // Tells whether it opened the file, whose descriptor SQLite then keeps even if the rest fails.
    DbResult<std::unique_ptr<Reader>> connect_reader(bool& has_opened_file);
    // An idle reader, or a new one where the bounds allow; nothing when the writing connection must do.
    ReaderLoan borrow_reader();
    // Whether a new reader may have the budget close an idle database to make room for it.
    enum class Room { MadeWhereNeeded, SpareOnly };
    std::unique_ptr<Reader> open_reader_within_budget(Room room);
    // A place of the budget that a closed reader's descriptor keeps, for a new reader, which SQLite gives that one.
    bool take_kept_descriptor();
    void give_back(std::unique_ptr<Reader> reader);
    void close_reader(Reader& reader);
    DbResult<> run_script(const std::string& script);
    // A statement of the writing connection, run to its end, that leaves the log to the caller.
    DbResult<> run_statement(std::string_view sql, Parameters parameters = {});
    DbResult<Running> start(std::string_view sql, Parameters parameters);
    DbResult<Reading> start_reading(std::string_view sql, Parameters parameters);
    // Whether a row is ready.
    DbResult<bool> step(const Running& statement);
    std::unexpected<DbError> last_error() const;
    // After a statement of the writing connection, which commits when no transaction is open. The caller holds the
    // connection's lock.
    void count_commit_unless_in_transaction();
    // Called by SQLite as a commit of the writing connection ends, with the pages in the log.
    static int note_log_length(void* db, sqlite3* connection, const char* schema, int pages);
    // Copies the log into the database if this thread's commit claimed that, outside any transaction of its own. It
    // doesn't hold the connection's lock as it is called. Whatever fails, the claim is let go of.
    void checkpoint_if_claimed() noexcept;
    // Waits a little for the grouped writes that are waiting for the connection.
    void give_way_to_grouped_writes();
    // Copies the log into the database, in one of SQLite's modes. The caller holds the connection's lock.
    void checkpoint(int mode);

    // Taken in turns, so that a writer of many transactions lets the others in between them.
    TakingTurns mutex_;
    sqlite3* connection_ = nullptr;
    DbError closed_because_{{"the database is closed"}};
    std::atomic<bool> is_up_to_date_ = false;
    std::stop_token opening_stop_;
    Statements statements_;
    int transaction_depth_ = 0;
    // The thread whose transaction is open, if any.
    std::atomic<std::thread::id> transaction_owner_;
    std::atomic<uint64_t> commit_count_ = 0;
    // The pages in the log after the last commit, and the thread that is to copy them into the database, if any.
    std::atomic<int> log_pages_ = 0;
    std::atomic<std::thread::id> checkpoint_claimer_;

    // Guards the writes waiting for a commit, of which one is under way at a time.
    std::mutex group_mutex_;
    std::condition_variable group_committed_;
    std::vector<GroupedWrite*> next_group_;
    bool is_committing_ = false;

    // What more readers are opened from, if any.
    Path file_;
    ConnectionBudget* budget_ = nullptr;
    bool has_writer_budget_ = false;

    // Guards the readers. Those lent out are counted, not kept.
    std::mutex readers_mutex_;
    std::condition_variable reader_returned_;
    std::vector<std::unique_ptr<Reader>> idle_readers_;
    size_t lent_readers_ = 0;
    // Readers closed while the writer is open. SQLite closes none of a file's descriptors while the process holds a
    // lock on it, as the writer always does, since that would let go of the lock: it keeps each for the next reader to
    // open and closes them all with the last connection. Each keeps its reader's place in the budget until then.
    size_t kept_descriptors_ = 0;
    bool may_read_apart_ = false;
};

// The accounts, and who owns what.
class CoreDb : public Db {
public:
    explicit CoreDb(const Path& file);
};

// One designer's sites. The accounts that they name are the core's, read through the core's own connections: a
// designer's connections never open the core's files.
class DesignerDb : public Db {
public:
    // Also brings its projects up to date, as `bring_projects_up_to_date` says; a failure of that is only logged.
    // The search indexes that a crash left short are for `make_indexes_whole`, once the server serves.
    // Its connections count in `budget`, if given. Bringing it up to date gives up once `stop` is requested. `core`
    // outlives it.
    DesignerDb(const Path& file, CoreDb& core, ConnectionBudget* budget = nullptr, std::stop_token stop = {});

    // Has the tables but no rows, and refuses to be written.
    static std::shared_ptr<DesignerDb> empty(CoreDb& core);
    // Opens nothing, and fails every statement with `reason`: for a database that couldn't even be found.
    static std::shared_ptr<DesignerDb> unavailable(CoreDb& core, DbError reason);

    // Where the names of the accounts that its rows give by id are.
    CoreDb& core() const { return core_; }

    // Names all that this version brings a designer's database up to: its schema and the steps beyond it.
    static std::string schema_digest();

    // Held while a site's search index is written, so that a save and a search that makes the index whole take turns.
    std::mutex& index_lock() { return index_lock_; }

private:
    DesignerDb(CoreDb& core, DbError reason) : Db(std::move(reason)), core_(core) {}

    CoreDb& core_;
    std::mutex index_lock_;
};

// Whether every large database of the designers was brought up to what `digest` names, by a start of this version. A
// failure counts as no, and they are only brought up to date again.
bool were_brought_up_to(CoreDb& core, std::string_view digest);
DbResult<> note_brought_up_to(CoreDb& core, std::string_view digest);

// Puts what was being done, and ": ", before a failure's message, keeping whether it was busy.
template <class T>
DbResult<T> with_context(std::string_view doing, DbResult<T> outcome) {
    if (!outcome) outcome.error().message = std::string(doing) + ": " + outcome.error().message;
    return outcome;
}

// For reads on which nothing is decided, such as a count that a page shows, where a failure may count as finding
// nothing. It is logged. A read whose answer decides a write, a refusal or what a page says is found uses `Db::select`
// and its kin, and passes its failure up.
json::Array query_rows(Db& db, std::string_view sql, Parameters parameters = {});
// The first row, or null.
json::Value query_row(Db& db, std::string_view sql, Parameters parameters = {});
std::optional<std::string> query_text(Db& db, std::string_view sql, Parameters parameters = {});

}  // namespace quenro
