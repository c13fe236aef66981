// The halves of bench/shop.mjs that need C++. Each prints one number.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "app/sites.h"
#include "base/number.h"
#include "db/users.h"
#include "features/shop/stock.h"

namespace quenro {
namespace {

constexpr std::string_view site_id = "shop";

template <class Work>
double milliseconds_for(Work work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The statements that keep an order, with nothing around them, on the database of a server that has stopped.
// `per_commit` orders make one durable commit; when they are several, each is a savepoint of its own.
Result<double> bare_orders(const std::string& database_file, size_t count, size_t per_commit) {
    // The first and last statements open and release the savepoint, and `steps` is cut by those
    // positions, so they must stay at the ends. The INSERT copies the order with id 1, so the
    // database must already hold one; without it nothing is inserted and the count at the end
    // doesn't match.
    constexpr const char* order_statements[] = {
        "SAVEPOINT one",
        "SELECT n FROM stock WHERE site = 'shop' AND coll = 'goods' AND item = 'tea'",
        "UPDATE stock SET n = n - 1 WHERE site = 'shop' AND coll = 'goods' AND item = 'tea'",
        R"(INSERT INTO orders(site, time, customer, lines, cents, currency, status, track, held)
           SELECT site, unixepoch(), customer, lines, cents, currency, status, track, held FROM orders WHERE id = 1)",
        "RELEASE one",
    };

    sqlite3* connection = nullptr;
    sqlite3_open(database_file.c_str(), &connection);
    sqlite3_exec(connection, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    const auto prepare = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
        return statement;
    };
    // Only the first row of the SELECT is fetched. The reset ends that read and readies the
    // statement for the next order.
    const auto run = [](sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    };
    std::vector<sqlite3_stmt*> order;
    for (const auto* sql : order_statements) order.push_back(prepare(sql));
    const std::span all_of_order(order);
    // A single order per commit needs no savepoint: of the five statements, subspan(1, 3) keeps
    // the SELECT, the UPDATE and the INSERT.
    const auto steps = per_commit > 1 ? all_of_order : all_of_order.subspan(1, order.size() - 2);
    auto* const begin = prepare("BEGIN");
    auto* const commit = prepare("COMMIT");
    // Counted, not taken from the connection's changes, which include those that the orders' triggers make.
    auto* const count_orders = prepare("SELECT COUNT(*) FROM orders");
    const auto orders_stored = [&] {
        sqlite3_step(count_orders);
        const auto stored = static_cast<size_t>(sqlite3_column_int64(count_orders, 0));
        sqlite3_reset(count_orders);
        return stored;
    };
    const auto stored_before = orders_stored();

    const double milliseconds = milliseconds_for([&] {
        // `done` advances only in the inner loop, so a `per_commit` of 0 would never end; main
        // refuses it. The last commit takes what is left: 10 orders by 4 go in commits of 4, 4 and
        // 2.
        for (size_t done = 0; done < count;) {
            run(begin);
            for (size_t in_commit = 0; in_commit < per_commit && done < count; ++in_commit, ++done) {
                for (auto* statement : steps) run(statement);
            }
            run(commit);
        }
    });

    const auto stored = orders_stored() - stored_before;
    // Every statement is finalized before the close, which fails while one remains.
    for (auto* statement : order) sqlite3_finalize(statement);
    for (auto* statement : {begin, commit, count_orders}) sqlite3_finalize(statement);
    sqlite3_close(connection);
    // The results of the single steps aren't looked at, so this count is what reveals orders that
    // weren't inserted.
    if (stored != count) return fail("the orders weren't all stored");
    return milliseconds;
}

// Builds a site with one collection, whose items i0, i1 and so on each hold `left` as the value of
// their stock field.
Site site_with_stock(size_t items, std::string_view left) {
    Collection goods{.id = "goods", .name = "", .fields = {{.key = "left", .label = "", .kind = "stock"}}, .items = {}};
    for (size_t item = 0; item < items; ++item) {
        goods.items.push_back({{"id", fmt::format("i{}", item)}, {"left", std::string(left)}});
    }
    Site site;
    site.collections.push_back(std::move(goods));
    return site;
}

// The fastest of several runs of `stock_map`, or of `sync_stock` with every count edited.
Result<double> stock_work(std::string_view work, const Path& data_folder, size_t items) {
    Settings settings;
    settings.data_dir = data_folder;
    AppState state(std::move(settings));
    const auto owner = TRY(create_user(state.core_db, "anna", "", Role::Designer));
    TRY(insert_site_owner(state.core_db, site_id, owner));

    // The two sites differ in each item's count, 5 against 7, so a sync from one to the other has
    // an edit to make for every item.
    const auto before = site_with_stock(items, "5");
    auto after = site_with_stock(items, "7");
    const auto sync = [&] { shop::sync_stock(state, site_id, &before, after); };
    const auto map = [&] { (void)shop::stock_map(state, site_id, after.collections); };

    double best = milliseconds_for(sync);
    // The least time is kept, since other work on the machine can only add to a run.
    for (int run = 0; run < 7; ++run)
        best = std::min(best, work == "map" ? milliseconds_for(map) : milliseconds_for(sync));
    return best;
}

}  // namespace
}  // namespace quenro

int main(int argc, char** argv) {
    using namespace quenro;

    // argv[3] and argv[4] are read only when argc says that they exist. An absent PER_COMMIT
    // becomes 1, while one that doesn't parse stays empty and leads to the usage line.
    const auto count = argc == 4 || argc == 5 ? parse_integer<size_t>(argv[3]) : std::nullopt;
    const auto per_commit = argc == 5 ? parse_integer<size_t>(argv[4]) : size_t{1};
    if (!count || !per_commit || *per_commit == 0) {
        fmt::print(stderr, "usage: shop_bench orders DATABASE COUNT [PER_COMMIT] | map|sync EMPTY_FOLDER COUNT\n");
        return 2;
    }

    const std::string_view work = argv[1];
    const auto milliseconds =
        work == "orders" ? bare_orders(argv[2], *count, *per_commit) : stock_work(work, argv[2], *count);
    if (!milliseconds) {
        fmt::print(stderr, "{}\n", milliseconds.error().message);
        return 1;
    }
    fmt::print("{}\n", *milliseconds);
}
