// The reference for hit beacons: SQLite alone, raising one counter as durably as the server does.
//
//     hits_bench FILE SECONDS [PER_COMMIT]    prints how many times a second it did, committing every PER_COMMIT (1)

#include <chrono>
#include <string>

#include <fmt/core.h>
#include <sqlite3.h>

int main(int count, char** words) {
    using Seconds = std::chrono::duration<double>;
    // In WAL mode with synchronous FULL, SQLite syncs the log at each commit, and that sync is the
    // cost under test. The table stays in FILE, so a second run goes on raising the same row.
    constexpr const char* set_up = R"(
        PRAGMA journal_mode = WAL;
        PRAGMA synchronous = FULL;
        CREATE TABLE IF NOT EXISTS hits(site, day, kind, label, n, PRIMARY KEY(site, day, kind, label)))";
    constexpr const char* upsert =
        "INSERT INTO hits VALUES ('bakery', '2024-03-09', 'view', '/', 1) ON CONFLICT DO UPDATE SET n = n + 1";

    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    const int per_commit = count == 4 ? std::stoi(words[3]) : 1;
    // The tests run left to right, so words[1] is read only once the number of words is known to
    // be right.
    if ((count != 3 && count != 4) || per_commit < 1 || sqlite3_open(words[1], &db) != SQLITE_OK ||
        sqlite3_exec(db, set_up, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, upsert, -1, &statement, nullptr) != SQLITE_OK) {
        return 1;
    }

    const Seconds duration(std::stod(words[2]));
    const auto start = std::chrono::steady_clock::now();
    double upserts = 0;
    while (std::chrono::steady_clock::now() - start < duration) {
        // Without BEGIN each step is a transaction of its own and commits as it finishes. With a
        // PER_COMMIT of 100, one commit covers 100 upserts.
        if (per_commit > 1 && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
        for (int upsert_in_commit = 0; upsert_in_commit < per_commit; ++upsert_in_commit, ++upserts) {
            if (sqlite3_step(statement) != SQLITE_DONE) return 1;
            sqlite3_reset(statement);
        }
        if (per_commit > 1 && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    }
    fmt::print("{}\n", upserts / duration.count());

    // The statement must go first, since sqlite3_close refuses a connection that still has one.
    // SQLITE_OK is 0, so a clean close gives the exit code of success.
    sqlite3_finalize(statement);
    return sqlite3_close(db);
}
