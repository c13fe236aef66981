#include "db/db.h"

#include <chrono>
#include <climits>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

#include "base/log.h"
#include "base/text.h"
#include "db/allocating_vfs.h"
#include "embedded/core_schema.h"

namespace quenro {
namespace {

constexpr int busy_timeout_ms = 5000;
// SQLite's own point for copying the log into the database.
constexpr int pages_before_checkpoint = 1000;
// The log's file is kept at up to this length, as `journal_size_limit` below keeps it.
constexpr int pages_kept_in_log = 4096;
// How long a copy of the log waits for the grouped writes that came during the commit that made it due.
constexpr auto checkpoint_gives_way_for = std::chrono::milliseconds(200);
constexpr std::string_view in_memory = ":memory:";
// Connections for reading that a database opens as reads come and keeps for the next ones, each read on one of its own.
constexpr size_t readers_kept = 4;
// A crowd of reads, say of many of the owner's pages at once, gets more where the budget has room to spare, so that a
// visitor's read, on which her write waits, waits for none of them. Reads beyond these wait for a reader.
constexpr size_t most_readers = 32;
// How long a database that a request needs waits for another to let go of its connections, when every one open is in
// use, before it opens beyond the bound.
constexpr auto wait_for_room = std::chrono::seconds(2);

constexpr std::string_view connection_settings = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = FULL;
    PRAGMA foreign_keys = ON;
    PRAGMA journal_size_limit = 16777216;
)";

std::unexpected<DbError> db_failure(std::string message) {
    return std::unexpected(DbError{{std::move(message)}});
}

std::string file_uri(const Path& file) {
    if (file == in_memory) return file;
    auto path = replace_all(std::filesystem::absolute(file).native(), "%", "%25");
    return "file://" + replace_all(replace_all(path, "?", "%3F"), "#", "%23");
}

struct Binder {
    sqlite3_stmt* statement;
    int index;

    int operator()(std::nullptr_t) const { return sqlite3_bind_null(statement, index); }
    int operator()(int64_t number) const { return sqlite3_bind_int64(statement, index, number); }
    int operator()(double number) const { return sqlite3_bind_double(statement, index, number); }
    int operator()(std::string_view text) const {
        // An empty view may have no address, which SQLite would take for NULL.
        return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    }
    int operator()(TerminatedText terminated) const {
        // SQLite counts the length up to the first NUL, so a text that holds one is bound with its length.
        const auto text = terminated.text;
        if (text.find('\0') != std::string_view::npos || text.size() > INT_MAX) return (*this)(text);
        return sqlite3_bind_text(statement, index, text.data(), -1, SQLITE_STATIC);
    }
};

void reset_statement(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return {text, text + sqlite3_column_bytes(statement, column)};
}

json::Value column_value(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        case SQLITE_TEXT: return column_text(statement, column);
        default: return nullptr;
    }
}

json::Value current_row(sqlite3_stmt* statement) {
    std::vector<json::Member> columns;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        columns.emplace_back(sqlite3_column_name(statement, column), column_value(statement, column));
    }
    return json::Object(std::move(columns));
}

// `statement` is what failed, if known: a lock that outlasted the busy timeout names what waited for it.
std::unexpected<DbError> connection_error(sqlite3* connection, std::string_view statement = {}) {
    const int code = sqlite3_extended_errcode(connection);
    DbError error{{sqlite3_errmsg(connection)}};
    error.is_unique_violation = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
    error.is_busy = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
    if (error.is_busy) {
        const char* file = sqlite3_db_filename(connection, "main");
        const auto words = statement.empty() ? std::string("a statement") : join(split_words(statement), " ");
        error.what_waited =
            fmt::format("{} in {}", first_chars(words, 200), file != nullptr && *file != '\0' ? file : "memory");
    }
    return std::unexpected(std::move(error));
}

// `sql` on `connection`, prepared the first time and kept in `statements`, with its parameters bound.
DbResult<sqlite3_stmt*> prepare(sqlite3* connection, std::map<std::string, sqlite3_stmt*, std::less<>>& statements,
                                std::string_view sql, Parameters parameters) {
    auto cached = statements.find(sql);
    if (cached == statements.end()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &prepared, nullptr) != SQLITE_OK) {
            return connection_error(connection, sql);
        }
        cached = statements.emplace(sql, prepared).first;
    }

    for (int index = 1; const auto& parameter : parameters) {
        if (std::visit(Binder{cached->second, index++}, parameter.value) != SQLITE_OK) {
            reset_statement(cached->second);
            return connection_error(connection);
        }
    }
    return cached->second;
}

// A file as it was when this process brought it up to date. One put in its place since, or changed by another program,
// differs, as does a new file made where an old one was.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t schema_version = 0;
    int64_t user_version = 0;

    bool operator==(const FileState&) const = default;
};

std::optional<FileState> file_state(sqlite3* connection, const Path& file) {
    struct stat status{};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    sqlite3_stmt* statement = nullptr;
    constexpr std::string_view versions =
        "SELECT s.schema_version, u.user_version FROM pragma_schema_version s, pragma_user_version u";
    if (sqlite3_prepare_v2(connection, versions.data(), static_cast<int>(versions.size()), &statement, nullptr) !=
        SQLITE_OK) {
        return std::nullopt;
    }
    std::optional<FileState> state;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        state = FileState{.device = status.st_dev,
                          .inode = status.st_ino,
                          .schema_version = sqlite3_column_int64(statement, 0),
                          .user_version = sqlite3_column_int64(statement, 1)};
    }
    sqlite3_finalize(statement);
    return state;
}

// The files that this process has brought up to date, by path and schema, so that a database that closes and opens
// again as designers come and go costs the opening of a file, not its upgrade.
class UpToDateFiles {
public:
    bool contains(const std::string& key, const FileState& state) {
        const std::lock_guard lock(mutex_);
        const auto found = files_.find(key);
        return found != files_.end() && found->second == state;
    }

    void add(std::string key, const FileState& state) {
        const std::lock_guard lock(mutex_);
        files_.insert_or_assign(std::move(key), state);
    }

private:
    std::mutex mutex_;
    std::map<std::string, FileState, std::less<>> files_;
};

UpToDateFiles& up_to_date_files() {
    static UpToDateFiles files;
    return files;
}

std::string up_to_date_key(const Path& file, std::string_view schema) {
    return fmt::format("{}\n{}", std::filesystem::absolute(file).native(), std::hash<std::string_view>{}(schema));
}

template <class T>
T found_or_logged(DbResult<T> found) {
    if (found) return std::move(*found);
    log_failure("couldn't read the database: {}", found.error().message);
    return {};
}

}  // namespace

bool ConnectionBudget::take() {
    while (!take_if_free()) {
        say_once_that_it_is_full();
        if (!make_room_ || !make_room_()) return false;
    }
    return true;
}

void ConnectionBudget::take_even_beyond() {
    const auto deadline = std::chrono::steady_clock::now() + wait_for_room;
    while (!take()) {
        std::unique_lock lock(given_back_mutex_);
        const auto has_room = [&] { return in_use() < most_; };
        if (!given_back_.wait_until(lock, deadline, has_room)) {
            in_use_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }
}

void ConnectionBudget::give_back() {
    in_use_.fetch_sub(1, std::memory_order_relaxed);
    const std::lock_guard lock(given_back_mutex_);
    given_back_.notify_one();
}

bool ConnectionBudget::take_if_free() {
    auto used = in_use_.load(std::memory_order_relaxed);
    while (used < most_) {
        if (in_use_.compare_exchange_weak(used, used + 1, std::memory_order_relaxed)) return true;
    }
    return false;
}

void ConnectionBudget::say_once_that_it_is_full() {
    if (has_said_full_.test_and_set()) return;
    log_info(
        "{} database connections are open, as many as the limit on open files leaves room for: from now on the "
        "least recently used database closes as another opens",
        most_);
}

Db::~Db() {
    close();
}

void Db::open(const Path& file, std::string_view schema, ConnectionBudget* budget, const Upgrade& upgrade,
              std::stop_token stop) {
    if (budget != nullptr) budget->take_even_beyond();
    budget_ = budget;
    has_writer_budget_ = budget != nullptr;
    opening_stop_ = std::move(stop);
    const auto connected = connect(file, schema);
    if (!connected) {
        close();
        closed_because_ = connected.error();
        opening_stop_ = {};
        return;
    }
    // An in-memory database has no other connections: its reads take turns with its writes.
    if (file == in_memory) {
        is_up_to_date_ = !upgrade || upgrade();
        wait_for_locks_again();
        return;
    }
    {
        const std::lock_guard lock(readers_mutex_);
        file_ = file;
        may_read_apart_ = true;
    }
    const bool brought = *connected || !upgrade || upgrade();
    wait_for_locks_again();
    is_up_to_date_ = brought;
    if (*connected || !brought) return;
    const std::lock_guard lock(mutex_);
    if (const auto state = file_state(connection_, file)) up_to_date_files().add(up_to_date_key(file, schema), *state);
}

void Db::open_for_reading(const Path& file) {
    constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const bool is_open = sqlite3_open_v2(file_uri(file).c_str(), &connection_, flags, allocating_vfs()) == SQLITE_OK;
    if (is_open) sqlite3_busy_timeout(connection_, busy_timeout_ms);

    // SQLite finds the write-ahead log by its name, at the first read.
    if (!is_open || !run_script("PRAGMA schema_version")) {
        closed_because_ = last_error().error();
        close();
    }
}

DbResult<bool> Db::connect(const Path& file, std::string_view schema) {
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file_uri(file).c_str(), &connection_, flags, allocating_vfs()) != SQLITE_OK) {
        return last_error();
    }
    sqlite3_busy_timeout(connection_, busy_timeout_ms);
    if (opening_stop_.stop_possible()) give_up_on_stop();
    // In place of SQLite's checkpoint inside the commit, which holds the connection while it copies every page.
    sqlite3_wal_hook(connection_, note_log_length, this);
    TRY(run_script(std::string(connection_settings)));
    const auto state = file == in_memory ? std::nullopt : file_state(connection_, file);
    const bool is_up_to_date = state && up_to_date_files().contains(up_to_date_key(file, schema), *state);
    if (!is_up_to_date) TRY(run_script(fmt::format("BEGIN;\n{}\nCOMMIT;", schema)));
    return is_up_to_date;
}

void Db::give_up_on_stop() {
    // Often enough that a stop ends a statement over millions of rows within moments.
    constexpr int instructions_between_looks = 1000;
    sqlite3_progress_handler(connection_, instructions_between_looks, stop_requested, this);
    sqlite3_busy_handler(connection_, wait_unless_stopping, this);
}

void Db::wait_for_locks_again() {
    if (!opening_stop_.stop_possible()) return;
    opening_stop_ = {};
    if (connection_ == nullptr) return;
    sqlite3_progress_handler(connection_, 0, nullptr, nullptr);
    sqlite3_busy_timeout(connection_, busy_timeout_ms);
}

int Db::stop_requested(void* db) {
    return static_cast<Db*>(db)->opening_stop_.stop_requested() ? 1 : 0;
}

int Db::wait_unless_stopping(void* db, int waits) {
    constexpr int pause_ms = 5;
    if (static_cast<Db*>(db)->opening_stop_.stop_requested() || waits * pause_ms >= busy_timeout_ms) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    return 1;
}

DbResult<std::unique_ptr<Db::Reader>> Db::connect_reader(bool& has_opened_file) {
    auto reader = std::make_unique<Reader>();
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    has_opened_file =
        sqlite3_open_v2(file_uri(file_).c_str(), &reader->connection, flags, allocating_vfs()) == SQLITE_OK;
    if (has_opened_file) {
        sqlite3_busy_timeout(reader->connection, busy_timeout_ms);
        if (sqlite3_exec(reader->connection, "PRAGMA query_only = ON", nullptr, nullptr, nullptr) == SQLITE_OK) {
            return reader;
        }
    }
    auto error = connection_error(reader->connection);
    close_reader(*reader);
    return error;
}

void Db::close_reader(Reader& reader) {
    for (const auto& [sql, statement] : std::exchange(reader.statements, {})) sqlite3_finalize(statement);
    sqlite3_close(std::exchange(reader.connection, nullptr));
}

Db::ReaderLoan Db::borrow_reader() {
    std::unique_lock lock(readers_mutex_);
    while (may_read_apart_) {
        if (!idle_readers_.empty()) {
            auto reader = std::move(idle_readers_.back());
            idle_readers_.pop_back();
            ++lent_readers_;
            return {*this, std::move(reader)};
        }
        if (lent_readers_ < most_readers) {
            // The place is kept while the budget makes room, which may close another database, but only for those
            // kept: beyond them a crowd of one database's reads takes only the room that nobody needs.
            const auto room = lent_readers_ < readers_kept ? Room::MadeWhereNeeded : Room::SpareOnly;
            ++lent_readers_;
            lock.unlock();
            if (auto reader = open_reader_within_budget(room)) return {*this, std::move(reader)};
            lock.lock();
            --lent_readers_;
            reader_returned_.notify_all();
        }
        // With no reader at all, as when the bound is reached, the read takes its turn on the writing connection, as
        // there is none to wait for. Otherwise it waits for one, never going ahead of a write.
        if (lent_readers_ == 0) return {};
        reader_returned_.wait(lock);
    }
    return {};
}

std::unique_ptr<Db::Reader> Db::open_reader_within_budget(Room room) {
    if (!take_kept_descriptor() && budget_ != nullptr &&
        !(room == Room::SpareOnly ? budget_->take_if_free() : budget_->take())) {
        return nullptr;
    }
    bool has_opened_file = false;
    auto reader = connect_reader(has_opened_file);
    if (reader) return std::move(*reader);
    log_failure("couldn't open a connection for reading {}: {}", file_.native(), reader.error().message);
    if (has_opened_file) {
        const std::lock_guard lock(readers_mutex_);
        ++kept_descriptors_;
    } else if (budget_ != nullptr) {
        budget_->give_back();
    }
    return nullptr;
}

bool Db::take_kept_descriptor() {
    const std::lock_guard lock(readers_mutex_);
    if (kept_descriptors_ == 0) return false;
    --kept_descriptors_;
    return true;
}

void Db::give_back(std::unique_ptr<Reader> reader) {
    const std::lock_guard lock(readers_mutex_);
    --lent_readers_;
    if (may_read_apart_) {
        idle_readers_.push_back(std::move(reader));
    } else {
        // The database is closing: its last connection takes this one's descriptor with it.
        close_reader(*reader);
        if (budget_ != nullptr) budget_->give_back();
    }
    reader_returned_.notify_all();
}

Db::ReaderLoan::~ReaderLoan() {
    if (reader_) db_->give_back(std::move(reader_));
}

void Db::close_surplus_readers() {
    const std::lock_guard lock(readers_mutex_);
    while (idle_readers_.size() > readers_kept) {
        close_reader(*idle_readers_.back());
        idle_readers_.pop_back();
        ++kept_descriptors_;
    }
}

size_t Db::connection_count() {
    size_t count = 0;
    {
        const std::lock_guard lock(readers_mutex_);
        count = idle_readers_.size() + lent_readers_;
    }
    const std::lock_guard lock(mutex_);
    return count + (connection_ != nullptr ? 1 : 0);
}

DbResult<> Db::check_open() {
    const std::lock_guard lock(mutex_);
    if (connection_ == nullptr) return std::unexpected(closed_because_);
    return {};
}

void Db::close() {
    {
        // Readers lent out are closed as they come back.
        std::unique_lock lock(readers_mutex_);
        may_read_apart_ = false;
        for (auto& reader : std::exchange(idle_readers_, {})) {
            close_reader(*reader);
            if (budget_ != nullptr) budget_->give_back();
        }
        reader_returned_.notify_all();
        reader_returned_.wait(lock, [&] { return lent_readers_ == 0; });
    }
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [sql, statement] : std::exchange(statements_, {})) sqlite3_finalize(statement);
        // The last connection closes the descriptors that SQLite kept of the readers.
        sqlite3_close(std::exchange(connection_, nullptr));
        if (std::exchange(has_writer_budget_, false)) budget_->give_back();
    }
    const std::lock_guard lock(readers_mutex_);
    for (; kept_descriptors_ > 0; --kept_descriptors_) {
        if (budget_ != nullptr) budget_->give_back();
    }
}

DbResult<> Db::execute(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    return run_statement(sql, parameters);
}

DbResult<int64_t> Db::change(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    const std::lock_guard lock(mutex_);
    TRY(run_statement(sql, parameters));
    return sqlite3_changes64(connection_);
}

DbResult<int64_t> Db::insert(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    const std::lock_guard lock(mutex_);
    TRY(run_statement(sql, parameters));
    return sqlite3_last_insert_rowid(connection_);
}

DbResult<> Db::execute_unsynced(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    const std::lock_guard lock(mutex_);
    TRY(check_open());
    // This pragma acts when it is prepared, so it can't be a cached statement.
    TRY(run_script("PRAGMA main.synchronous = NORMAL"));
    auto ran = run_statement(sql, parameters);
    TRY(run_script("PRAGMA main.synchronous = FULL"));
    return ran;
}

DbResult<json::Array> Db::select(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    const auto reading = TRY(start_reading(sql, parameters));
    json::Array rows;
    const auto stepped = [&]() -> DbResult<> {
        while (TRY(step(reading.statement))) rows.push_back(current_row(reading.statement.get()));
        return {};
    }();
    if (reading.lock.owns_lock()) count_commit_unless_in_transaction();
    TRY(stepped);
    return rows;
}

DbResult<json::Value> Db::select_row(std::string_view sql, Parameters parameters) {
    // Runs to the end, so that a write with RETURNING reports a commit that fails.
    auto rows = TRY(select(sql, parameters));
    return rows.empty() ? json::Value() : std::move(rows.front());
}

DbResult<std::optional<std::string>> Db::select_text(std::string_view sql, Parameters parameters) {
    const CheckpointAfter checkpoint(*this);
    auto reading = TRY(start_reading(sql, parameters));
    auto* statement = reading.statement.get();
    const auto has_row = step(reading.statement);
    std::optional<std::string> text;
    if (has_row && *has_row && sqlite3_column_type(statement, 0) != SQLITE_NULL) text = column_text(statement, 0);
    if (reading.lock.owns_lock()) {
        reading.statement.reset();  // a write with RETURNING commits as it is reset
        count_commit_unless_in_transaction();
    }
    TRY(has_row);
    return text;
}

DbResult<> Db::run_statement(std::string_view sql, Parameters parameters) {
    const std::lock_guard lock(mutex_);
    const auto statement = TRY(start(sql, parameters));
    const auto stepped = [&]() -> DbResult<> {
        for (bool more = true; more;) more = TRY(step(statement));
        return {};
    }();
    count_commit_unless_in_transaction();
    return stepped;
}

DbResult<> Db::run_script(const std::string& script) {
    if (sqlite3_exec(connection_, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return connection_error(connection_, script);
    }
    return {};
}

DbResult<Db::Running> Db::start(std::string_view sql, Parameters parameters) {
    TRY(check_open());
    // After some failures, a full disk among them, SQLite rolls back by itself. What follows mustn't run on its own.
    if (transaction_depth_ > 0 && sqlite3_get_autocommit(connection_) != 0) {
        return db_failure("the transaction was rolled back");
    }

    return Running(TRY(prepare(connection_, statements_, sql, parameters)), reset_statement);
}

DbResult<Db::Reading> Db::start_reading(std::string_view sql, Parameters parameters) {
    if (transaction_owner_ != std::this_thread::get_id()) {
        if (auto reader = borrow_reader()) {
            // A write, say with RETURNING, is for the writing connection.
            Running statement(TRY(prepare(reader->connection, reader->statements, sql, parameters)), reset_statement);
            if (sqlite3_stmt_readonly(statement.get()) != 0) {
                return Reading{.reader = std::move(reader), .lock = {}, .statement = std::move(statement)};
            }
        }
    }

    std::unique_lock lock(mutex_);
    auto statement = TRY(start(sql, parameters));
    return Reading{.reader = {}, .lock = std::move(lock), .statement = std::move(statement)};
}

DbResult<bool> Db::step(const Running& statement) {
    const int status = sqlite3_step(statement.get());
    // The statement may be the reading connection's, which holds its own message.
    if (status != SQLITE_ROW && status != SQLITE_DONE) {
        return connection_error(sqlite3_db_handle(statement.get()), sqlite3_sql(statement.get()));
    }
    return status == SQLITE_ROW;
}

std::unexpected<DbError> Db::last_error() const {
    return connection_error(connection_);
}

void Db::count_commit_unless_in_transaction() {
    if (transaction_depth_ > 0) return;
    commit_count_.fetch_add(1, std::memory_order_release);
    if (log_pages_ < pages_before_checkpoint) return;
    auto nobody = std::thread::id();
    checkpoint_claimer_.compare_exchange_strong(nobody, std::this_thread::get_id());
}

int Db::note_log_length(void* db, sqlite3* /*connection*/, const char* schema, int pages) {
    if (std::string_view(schema) == "main") static_cast<Db*>(db)->log_pages_ = pages;
    return SQLITE_OK;
}

void Db::checkpoint_if_claimed() noexcept {
    auto me = std::this_thread::get_id();
    if (checkpoint_claimer_ != me || transaction_owner_ == me) return;
    try {
        // A long log takes a while to copy: the grouped writes that came meanwhile are committed first, and those that
        // came during the copy before this thread writes again, which the connection's lock wouldn't see to.
        const bool is_long = log_pages_ > pages_kept_in_log;
        if (is_long) give_way_to_grouped_writes();
        {
            const std::lock_guard lock(mutex_);
            checkpoint_claimer_ = std::thread::id();
            if (connection_ != nullptr) checkpoint(is_long ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE);
        }
        if (is_long) give_way_to_grouped_writes();
    } catch (...) {
        // Let go of the claim, so that the next commit that finds the log long makes it again.
        checkpoint_claimer_.compare_exchange_strong(me, std::thread::id());
    }
}

void Db::give_way_to_grouped_writes() {
    std::unique_lock lock(group_mutex_);
    group_committed_.wait_for(lock, checkpoint_gives_way_for, [&] { return next_group_.empty() && !is_committing_; });
}

void Db::checkpoint(int mode) {
    // Emptying the log waits for no reader: with one still reading, the copy goes as far as the reader allows, and the
    // log stays as it is. SQLite would otherwise cut a long log down in the next commit, which may be a visitor's.
    if (mode != SQLITE_CHECKPOINT_PASSIVE) sqlite3_busy_timeout(connection_, 0);
    int log_pages = 0;
    int copied_pages = 0;
    const int status = sqlite3_wal_checkpoint_v2(connection_, "main", mode, &log_pages, &copied_pages);
    if (mode != SQLITE_CHECKPOINT_PASSIVE) sqlite3_busy_timeout(connection_, busy_timeout_ms);
    if (status == SQLITE_OK) {
        log_pages_ = log_pages - copied_pages;
    } else if (status != SQLITE_BUSY) {
        log_failure("couldn't copy the log into the database: {}", sqlite3_errmsg(connection_));
    }
}

DbResult<> Db::commit_in_group(GroupedWrite write) {
    const CheckpointAfter checkpoint(*this);
    std::unique_lock lock(group_mutex_);
    next_group_.push_back(&write);
    // A write that comes while a commit is under way waits for the next; one of those waiting then commits it.
    while (!write.is_done) {
        if (is_committing_) {
            group_committed_.wait(lock);
            continue;
        }
        is_committing_ = true;
        const auto group = std::exchange(next_group_, {});
        lock.unlock();
        commit_group(group);
        lock.lock();
        for (auto* each : group) each->is_done = true;
        is_committing_ = false;
        group_committed_.notify_all();
    }
    lock.unlock();
    if (write.exception) std::rethrow_exception(write.exception);
    return write.committed;
}

void Db::commit_group(std::span<GroupedWrite* const> group) noexcept {
    std::vector<GroupedWrite*> pending;
    try {
        pending.assign(group.begin(), group.end());
        // Each round leaves out the write that undid the last, so there are as many rounds as such writes, and one.
        while (auto* undoing = commit_or_find_undoing(pending)) std::erase(pending, undoing);
    } catch (...) {
        // Nothing of the round was committed: each write that it held is told what was thrown.
        const auto thrown = std::current_exception();
        for (auto* write : group) {
            if (pending.empty() || std::ranges::find(pending, write) != pending.end()) write->exception = thrown;
        }
    }
}

Db::GroupedWrite* Db::commit_or_find_undoing(std::span<GroupedWrite* const> writes) {
    Transaction scope(*this);
    auto committed = scope.begin();
    if (committed) {
        for (auto* write : writes) {
            run_in_savepoint(*write);
            if (sqlite3_get_autocommit(connection_) != 0) return write;
        }
        committed = scope.commit();
    }
    if (!committed) {
        for (auto* write : writes) {
            if (write->committed) write->committed = committed;
        }
    }
    return nullptr;
}

void Db::run_in_savepoint(GroupedWrite& write) {
    write.exception = nullptr;
    try {
        Transaction scope(*this);
        write.committed = scope.begin();
        // A write that fails is rolled back as the scope ends.
        if (write.committed && write.run(write.work)) write.committed = scope.commit();
    } catch (...) {
        write.exception = std::current_exception();
    }
}

DbResult<> Db::Transaction::begin() {
    TRY(db_.run_statement("SAVEPOINT work"));
    is_open_ = true;
    if (db_.transaction_depth_++ > 0) return {};
    db_.transaction_owner_ = std::this_thread::get_id();

    // A write that changes nothing takes this file's write lock at once, waiting its turn behind another program,
    // where a later upgrade from reading would fail.
    return db_.run_statement("DELETE FROM main.settings WHERE 0");
}

DbResult<> Db::Transaction::commit() {
    TRY(db_.run_statement("RELEASE work"));
    is_open_ = false;
    if (--db_.transaction_depth_ > 0) return {};
    db_.transaction_owner_ = std::thread::id();
    db_.count_commit_unless_in_transaction();
    return {};
}

Db::Transaction::~Transaction() {
    if (!is_open_) return;
    const bool is_outermost = --db_.transaction_depth_ == 0;
    if (is_outermost) db_.transaction_owner_ = std::thread::id();
    // This fails only when SQLite has rolled back already.
    (void)db_.run_script(is_outermost ? "ROLLBACK" : "ROLLBACK TO work; RELEASE work");
}

CoreDb::CoreDb(const Path& file) {
    open(file, embedded::core_schema);
}

std::shared_ptr<DesignerDb> DesignerDb::unavailable(CoreDb& core, DbError reason) {
    return std::shared_ptr<DesignerDb>(new DesignerDb(core, std::move(reason)));
}

std::shared_ptr<DesignerDb> DesignerDb::empty(CoreDb& core) {
    auto db = std::make_shared<DesignerDb>(in_memory, core);
    // It can only fail on a connection that didn't open, which takes no writes either.
    (void)db->execute("PRAGMA query_only = ON");
    return db;
}

json::Array query_rows(Db& db, std::string_view sql, Parameters parameters) {
    return found_or_logged(db.select(sql, parameters));
}

json::Value query_row(Db& db, std::string_view sql, Parameters parameters) {
    return found_or_logged(db.select_row(sql, parameters));
}

std::optional<std::string> query_text(Db& db, std::string_view sql, Parameters parameters) {
    return found_or_logged(db.select_text(sql, parameters));
}

}  // namespace quenro
