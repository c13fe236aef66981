// The reference for hit beacons: SQLite alone, raising one counter as durably as the server does.
//
//     hits_bench FILE SECONDS    prints how many times a second it did

#include <chrono>
#include <string>

#include <fmt/core.h>
#include <sqlite3.h>

int main(int count, char** words) {
    using Seconds = std::chrono::duration<double>;
    constexpr const char* set_up = R"(
        PRAGMA journal_mode = WAL;
        PRAGMA synchronous = FULL;
        CREATE TABLE IF NOT EXISTS hits(site, day, kind, label, n, PRIMARY KEY(site, day, kind, label)))";
    constexpr const char* upsert =
        "INSERT INTO hits VALUES ('bakery', '2024-03-09', 'view', '/', 1) ON CONFLICT DO UPDATE SET n = n + 1";

    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (count != 3 || sqlite3_open(words[1], &db) != SQLITE_OK ||
        sqlite3_exec(db, set_up, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, upsert, -1, &statement, nullptr) != SQLITE_OK) {
        return 1;
    }

    const Seconds duration(std::stod(words[2]));
    const auto start = std::chrono::steady_clock::now();
    double upserts = 0;
    for (; std::chrono::steady_clock::now() - start < duration; ++upserts) {
        if (sqlite3_step(statement) != SQLITE_DONE) return 1;
        sqlite3_reset(statement);
    }
    fmt::print("{}\n", upserts / duration.count());

    sqlite3_finalize(statement);
    return sqlite3_close(db);
}
