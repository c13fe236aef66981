// The owner's pages read their rows through indexes of their own. Whatever the index, each answer is the one that the
// table alone gives, row for row and in the same order, ties included.

#include <array>
#include <functional>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "db/chat_messages.h"
#include "db/chat_people.h"
#include "db/entries.h"
#include "db/orders.h"
#include "db/projects.h"
#include "db/shop_customers.h"
#include "db/statistics.h"
#include "db/users.h"
#include "json/writer.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

// The indexes that these pages read, and the two that they took the place of; the counters of hits laid out by day.
constexpr std::string_view without_the_pages_indexes[] = {
    "DROP INDEX orders_by_time",
    "DROP INDEX orders_by_number",
    "DROP INDEX orders_unseen",
    "DROP INDEX orders_by_customer_totals",
    "DROP INDEX shop_customers_by_site",
    "DROP INDEX chat_msgs_unread",
    "DROP INDEX chat_msgs_unread_to",
    "DROP INDEX chat_visitors_by_latest",
    "DROP INDEX chat_visitors_seen",
    // The counters as they lay at first, by day.
    "ALTER TABLE hits RENAME TO hits_by_kind",
    "CREATE TABLE hits(site, day, kind, label, n, PRIMARY KEY(site, day, kind, label))",
    "INSERT INTO hits SELECT site, day, kind, label, n FROM hits_by_kind",
    "DROP TABLE hits_by_kind",
    "CREATE INDEX orders_by_site ON orders(site, time)",
    "CREATE INDEX orders_by_customer ON orders(site, cust)",
};

// Eight hours into a UTC day, as 1'800'000'000 % 86'400 is 28'800. Orders step back from here by
// the hour, so the first nine steps, 0 to 8, fall on this day and the tenth on the day before.
constexpr int64_t now = 1'800'000'000;

// One designer database filled with shop, chat and hit rows, the same for each test. The members
// are initialized before the constructor's body runs, so the filling methods can already use `db`,
// and they leave the ids of the owner and of both staff members behind for the tests.
struct OwnerPages : testing::Test {
    OwnerPages() {
        user_id = must(create_user(core, "anna", "!", Role::Designer));
        for (const auto* site : {"tea", "cake", "empty"}) {
            // "tea" gets rows of each kind, "cake" orders alone, and "empty" none, so that lists
            // and totals also have to answer for a site with nothing.
            must(
                save_project(db, {.site = site, .owner_id = user_id, .saver_id = user_id, .name = site, .body = "{}"}));
        }
        add_shop();
        add_chat();
        add_hits();
    }

    void run(std::string_view sql, Parameters parameters = {}) { must(db.execute(sql, parameters)); }

    // Two shops' orders in turn, many at the same second, with customers of equal totals and some with none.
    void add_shop() {
        // Orders name customers 1 to 24 at most, so the last six of these thirty have no order.
        for (int customer = 1; customer <= 30; ++customer) {
            run("INSERT INTO shop_customers(site, email, name, hash, created) VALUES ('tea', ?1, 'Bo', '!', 5)",
                {fmt::format("bo{}@example.com", customer)});
        }
        // The integer division puts ten orders on each of 110 hours. The remainders mix the other
        // columns: order 23 goes to tea, two hours back, for 300 cents in CAD, is cancelled and
        // seen, and belongs to customer 23. Even numbers get customer 0.
        for (int order = 0; order < 1'100; ++order) {
            const auto* status = std::array{"new", "paid", "done", "cancelled", "awaiting payment"}[order % 5];
            run(R"(
                INSERT INTO orders(site, time, customer, lines, cents, currency, status, seen, cust)
                VALUES (?1, ?2, '{"name": "Bo"}', '[]', ?3, ?4, ?5, ?6, ?7))",
                {order % 3 == 0 ? "cake" : "tea", now - (order / 10) * 3'600, 100 * (order % 4),
                 order % 7 ? "CAD" : "EUR", status, order % 11 != 0, order % 2 ? order % 25 : 0});
        }
        // One entry for each of 40 days, every third of them seen, so a day's count here is one at
        // most.
        for (int entry = 0; entry < 40; ++entry) {
            run("INSERT INTO entries(site, form, time, page, fields, seen) VALUES ('tea', 'f', ?1, '/', '{}', ?2)",
                {now - entry * 86'400, entry % 3 == 0});
        }
    }

    // All messages carry the same time, so that only their ids tell which came later. The seen
    // flag is set by an update after the insert, past mark_chat_read, which lets the fixture store
    // a read message directly.
    void send(int64_t from, int64_t to, bool seen) {
        const auto id = must(insert_chat_message(db, "tea", {.from = from, .to = to, .text = "hi", .time = now}));
        run("UPDATE chat_msgs SET seen = ?2 WHERE id = ?1", {*id, seen});
    }

    // Visitors with and without messages, of the same name, one gone, one away, some with unread messages; and more
    // than a list shows who wrote to the other staff member after those who wrote to the first.
    void add_chat() {
        staff = must(insert_chat_staff_person(db, "tea", 1, "anna"));
        other_staff = must(insert_chat_staff_person(db, "tea", 2, "ben"));
        // Names repeat, so they can't settle the order of a list on their own. Visitors 5, 11, 17
        // and so on get no message and must stay out of the lists. The others write first, and get
        // an answer between their first and second message: visitor 2 sends two and receives one,
        // all unread.
        for (int visitor = 0; visitor < 40; ++visitor) {
            const auto id = must(insert_chat_visitor(db, "tea", visitor % 4 ? "Ann" : "Cy", 0));
            run("UPDATE chat_people SET seen = ?2, gone = ?3, away = ?4 WHERE id = ?1",
                {id, visitor % 5 ? now - 10 : now - 600, visitor == 7, visitor == 9});
            if (visitor % 6 == 5) continue;
            const int messages = 1 + visitor % 3;
            for (int message = 0; message < messages; ++message) {
                const bool from_visitor = message % 2 == 0;
                send(from_visitor ? id : staff, from_visitor ? staff : id, visitor % 4 == 0);
            }
        }
        // One transaction, as otherwise each of these many small writes would commit by itself.
        must(db.transaction([&]() -> DbResult<> {
            for (int visitor = 0; visitor < 700; ++visitor) {
                const auto id = must(insert_chat_visitor(db, "tea", "Dee", 0));
                run("UPDATE chat_people SET seen = ?2 WHERE id = ?1", {id, now - 600});
                // Visitors 0 to 299 write to the first staff member. Of the 400 after them, the
                // even ones write to the other, and the odd ones only receive a message, so they
                // have a latest message without being writers.
                if (visitor < 300) {
                    send(id, staff, true);
                } else if (visitor % 2) {
                    send(other_staff, id, true);
                } else {
                    send(id, other_staff, true);
                }
            }
            return {};
        }));
    }

    // What the kept columns of the people say, against what their messages say.
    std::pair<json::Array, json::Array> kept_and_counted() {
        // Both queries go by id, so the arrays compare person by person. A visitor's `wrote` is 1
        // from their first message on, and `latest` is the highest id among the messages they sent
        // or got, 0 without any. For staff both stay 0, whatever they send.
        return {query_rows(db, "SELECT id, wrote, latest FROM chat_people ORDER BY id"), query_rows(db, R"(
            SELECT id,
                p.staff_id IS NULL AND EXISTS (SELECT 1 FROM chat_msgs m WHERE m.site = p.site AND m.from_id = p.id)
                    AS wrote,
                IIF(p.staff_id IS NULL,
                    IFNULL((SELECT MAX(id) FROM chat_msgs m WHERE m.site = p.site AND p.id IN (m.from_id, m.to_id)), 0),
                    0) AS latest
            FROM chat_people p ORDER BY id)")};
    }

    // EXISTS counts a visitor once however many messages they sent. A count that can't be read
    // becomes -1, which no real count equals.
    int64_t writers_of_messages() {
        return query_row(db, R"(
            SELECT COUNT(*) AS n FROM chat_people p WHERE site = 'tea' AND staff_id IS NULL
                AND EXISTS (SELECT 1 FROM chat_msgs m WHERE m.site = p.site AND m.from_id = p.id))")["n"]
            .i64_or(-1);
    }

    // The list of a staff member as ranking every person gives it.
    json::Array contacts_of_everyone(const ChatPerson& viewer) {
        // Staff are listed even without messages, visitors only with one. Unread messages rank
        // first, then who is present, then the latest message with the viewer, then the latest
        // with anyone. Each message here has one visitor, so `any` differs between the visitors
        // listed, and the cut at 500 leaves no tie between them. SQLite lets WHERE use the alias
        // `any`.
        return query_rows(db, R"(
            SELECT id, unread, last FROM (SELECT p.id,
                (SELECT COUNT(*) FROM chat_msgs WHERE site = 'tea' AND from_id = p.id AND to_id = ?1 AND seen = 0)
                    AS unread,
                IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = 'tea' AND (from_id = p.id AND to_id = ?1
                    OR from_id = ?1 AND to_id = p.id)), 0) AS last,
                IFNULL((SELECT MAX(id) FROM chat_msgs WHERE site = 'tea' AND p.id IN (from_id, to_id)), 0) AS any
            FROM chat_people p
            WHERE site = 'tea' AND gone = 0 AND p.id != ?1 AND (p.staff_id IS NOT NULL OR any > 0)
            ORDER BY unread DESC, (p.seen > ?2 AND p.away = 0) DESC, last DESC, any DESC, p.staff_id IS NULL, p.name
            LIMIT 500))",
                          {viewer.id, now - ChatPerson::presence_seconds});
    }

    // More labels than the statistics show, with equal counts across the cut.
    void add_hits() {
        // Day 28 would repeat the date of day 0, which the key of the table by day forbids, so
        // from there on the dates end in an x. The count depends on the label only through its
        // remainder by 3, so the 16 labels of a kind share at most three totals: labels 0, 12 and
        // 24, all views, get 1 on each day.
        for (int day = 0; day < 40; ++day) {
            for (int label = 0; label < 64; ++label) {
                const auto* kind = std::array{"view", "from", "search", "cart"}[label % 4];
                run("INSERT INTO hits(site, day, kind, label, n) VALUES ('tea', ?1, ?2, ?3, ?4)",
                    {fmt::format("2027-01-{:02}", 1 + day % 28) + (day >= 28 ? "x" : ""), kind,
                     fmt::format("/p{}", label), 1 + (label * day) % 3});
            }
        }
    }

    // Gives the same three fields as contacts_of_everyone, so that the two can be compared. Two
    // people who never wrote to each other have no last message, which becomes 0 as in that query.
    json::Array contacts(const ChatPerson& viewer) {
        json::Array listed;
        for (const auto& contact : must(chat_contacts(db, "tea", viewer, now))) {
            listed.push_back(json::Object{
                {"id", contact.person.id}, {"unread", contact.unread}, {"last", contact.last_message_id.value_or(0)}});
        }
        return listed;
    }

    // Puts all the answers into one text, so that a single comparison notices a changed value, a
    // missing row or two rows swapped. The visitor at staff + 3 relies on ids given in turn: the
    // two staff members come first, then the visitors. It reads through `db`, even after a test
    // has opened the file a second time.
    std::string answers() {
        json::Object all{
            {"projects", must(list_projects(db, user_id))},
            {"inbox", must(unseen_counts(db, user_id))},
            {"orders of tea", must(newest_orders(db, "tea"))},
            {"orders of cake", must(newest_orders(db, "cake"))},
            {"customers", must(customers_with_totals(db, "tea"))},
            {"a customer's orders", must(orders_of_customer(db, "tea", 5))},
            {"writers", must(count_chat_writers(db, "tea"))},
            {"staff's contacts", contacts(*must(chat_person(db, "tea", staff)))},
            {"other staff's contacts", contacts(*must(chat_person(db, "tea", other_staff)))},
            {"a visitor's contacts", contacts(*must(chat_person(db, "tea", staff + 3)))},
            {"views", must(views_per_day(db, "tea", "2027-01-05"))},
            {"orders since", must(order_totals(db, "tea", now - 40 * 3'600))},
            {"entries since", must(entry_totals(db, "tea", now - 20 * 86'400))},
        };
        for (const auto* kind : {"view", "from", "search", "cart"}) {
            all.set(kind, must(top_labels(db, "tea", kind, "2027-01-03")));
        }
        return json::write(all);
    }

    // The order matters: the paths need the folder, and `db` needs `core`. Members are destroyed
    // in reverse, so both databases go before the folder does.
    TemporaryFolder scratch = scratch_folder();
    Path core_file = scratch.path() / "core.db";
    CoreDb core{core_file};
    DesignerDb db{scratch.path() / "data.db", core};
    int64_t user_id = 0;
    int64_t staff = 0;
    int64_t other_staff = 0;
};

TEST_F(OwnerPages, ChatListsAndCountsKeepWhatTheMessagesSay) {
    // Compares the kept columns, the number of writers and both staff lists with what the messages
    // give. It expects rather than asserts, so a failure names its step and the later steps still
    // run.
    const auto check = [&](std::string_view after) {
        const auto [kept, counted] = kept_and_counted();
        EXPECT_EQ(kept, counted) << after;
        EXPECT_EQ(count_chat_writers(db, "tea"), writers_of_messages()) << after;
        for (const auto viewer : {staff, other_staff}) {
            EXPECT_EQ(contacts(*must(chat_person(db, "tea", viewer))),
                      contacts_of_everyone(*must(chat_person(db, "tea", viewer))))
                << after;
        }
    };
    check("the messages");
    // Each of the 700 later visitors has a message, so the list must be cut. Without a full list
    // the comparison above wouldn't reach the limit.
    ASSERT_EQ(contacts(*must(chat_person(db, "tea", staff))).size(), 500U);

    const auto visitor = must(insert_chat_visitor(db, "tea", "Eve", 0));
    check("a visitor who hasn't written");
    // Being written to gives the visitor a latest message but doesn't make them a writer; their
    // own message in the next step does.
    send(staff, visitor, false);
    check("a message to a visitor");
    send(visitor, other_staff, false);
    check("a visitor's message");
    // The visitor is a writer already, so the count of writers must not rise again, though the
    // latest message changes.
    send(visitor, staff, false);
    check("their second");
    must(mark_chat_read(db, "tea", visitor, other_staff));
    check("reading it");
    // No message changes here. Only the visitor's presence does, which ranks right after the
    // unread messages.
    must(set_chat_seen(db, visitor, now));
    check("coming back");

    // A database from before the kept columns gets them filled.
    must(db.execute("DELETE FROM chat_writers"));
    // SQLite refuses to drop a column that an index uses, so the index goes before the columns.
    must(db.execute("DROP INDEX chat_visitors_by_latest"));
    must(db.execute("ALTER TABLE chat_people DROP COLUMN wrote"));
    must(db.execute("ALTER TABLE chat_people DROP COLUMN latest"));
    DesignerDb again{scratch.path() / "data.db", core};
    const auto [kept, counted] = kept_and_counted();
    EXPECT_EQ(kept, counted);
    EXPECT_EQ(must(count_chat_writers(again, "tea")), writers_of_messages());
    // Keeps two counts of zero from passing as equal. The fixture gives 34 writers among the first
    // 40 visitors, then 300 and 200, and Eve makes 535.
    EXPECT_GT(must(count_chat_writers(again, "tea")), 300);

    must(delete_site_rows(again, "tea"));
    EXPECT_EQ(query_rows(again, "SELECT * FROM chat_writers"), json::Array{});
}

// The totals of orders and entries as the statistics show them, and as the rows give them, for periods that begin at
// several moments of a day and of the fixture's hours.
std::pair<json::Array, json::Array> totals_kept_and_counted(DesignerDb& db) {
    const auto day_start = now - (now % 86'400);
    json::Array kept;
    json::Array counted;
    for (const auto* site : {"tea", "cake", "empty"}) {
        // Periods that begin inside a day, right at its start and one second before it, where sums
        // by whole days would go wrong. 200 hours reach back past the oldest order, which is 109
        // hours old. The last one goes by the real clock, for rows that the tests add as they run.
        for (const auto since : {now - 40 * 3'600, day_start, day_start - 1, now - 200 * 3'600, now_secs() - 100}) {
            kept.push_back(json::Array{must(order_totals(db, site, since)), must(entry_totals(db, site, since))});
            // Cancelled orders and those awaiting payment don't count. A sum over no rows is null
            // in SQL, so it is turned into 0, while the currency of an empty period stays null.
            counted.push_back(json::Array{
                query_row(db, R"(
                    SELECT COUNT(*) AS n, COALESCE(SUM(cents), 0) AS cents, MAX(currency) AS currency FROM orders
                    WHERE site = ?1 AND status IN ('paid', 'done', 'new') AND time >= ?2)",
                          {site, since}),
                query_row(db, "SELECT COUNT(*) AS n FROM entries WHERE site = ?1 AND time >= ?2", {site, since})});
        }
    }
    return {kept, counted};
}

TEST_F(OwnerPages, OrderAndEntryTotalsKeepWhatTheRowsSay) {
    // Looks the order up when a change runs, not when the list of changes is built, so it sees
    // what the changes before it did.
    const auto first = [&](std::string_view status) {
        const auto sql = "SELECT MIN(id) AS id FROM orders WHERE site = 'tea' AND status = ?1";
        return OrderKey{"tea", query_row(db, sql, {status})["id"].i64_or()};
    };
    const NewOrder order{.site = "tea", .customer = "{}", .lines = "[]", .cents = 250, .currency = "USD"};
    OrderKey card;
    OrderKey cancelled;
    OrderKey unpaid;
    // The changes run in this order and build on each other: some store a key in `card`,
    // `cancelled` or `unpaid` that a later one uses. Between them they move orders into and out of
    // the statuses that count.
    const std::pair<std::string_view, std::function<void()>> changes[] = {
        {"placing an order", [&] { must(insert_order(db, order)); }},
        {"placing a card order, which awaits payment",
         [&] {
             card = {"tea", must(insert_order(db, {.site = "tea", .cents = 300, .payment = Payment::ByCard}))};
             must(set_order_awaiting_payment(db, card, "cs_1"));
         }},
        {"its payment", [&] { must(mark_order_paid(db, card)); }},
        {"cancelling a paid order",
         [&] {
             // The key is kept before the status changes. Afterwards, looking for the first paid
             // order would find another one, and the next change couldn't undo this.
             cancelled = first("paid");
             must(set_order_status(db, cancelled, OrderStatus::Cancelled));
         }},
        {"undoing that", [&] { must(set_order_status(db, cancelled, OrderStatus::Paid)); }},
        {"finishing a new one", [&] { must(set_order_status(db, first("new"), OrderStatus::Done)); }},
        {"setting one to await payment",
         [&] { must(set_order_status(db, first("done"), OrderStatus::AwaitingPayment)); }},
        {"cancelling an unpaid one",
         [&] {
             unpaid = first("awaiting payment");
             must(cancel_unpaid_order(db, unpaid));
         }},
        {"its payment after all", [&] { must(mark_order_paid(db, unpaid)); }},
        {"deleting a new order", [&] { must(delete_order(db, first("new"))); }},
        {"deleting a cancelled one", [&] { must(delete_order(db, first("cancelled"))); }},
        {"an entry", [&] { must(insert_entry(db, {.site = "tea", .form = "f", .page = "/", .fields = "[]"})); }},
        {"deleting entries",
         [&] {
             // The fixture's entries lie one to a day, so deleting one of those takes its day's
             // count down to zero.
             for (const auto id : must(newest_entry_ids(db, "tea"))) {
                 if (id % 4 == 0) must(delete_entry(db, "tea", id));
             }
         }},
    };
    const auto check = [&](std::string_view after) {
        const auto [kept, counted] = totals_kept_and_counted(db);
        EXPECT_EQ(kept, counted) << after;
    };
    check("the orders");
    // Checked after each change, so that a wrong total is reported with the change that caused it,
    // before a later one can hide it.
    for (const auto& [change, make] : changes) {
        make();
        check(change);
    }
    // The order placed in USD must lie in this period. As text USD sorts after CAD and EUR, so MAX
    // gives it even if the fixture's orders fall in the period too.
    ASSERT_EQ(must(order_totals(db, "tea", now_secs() - 100))["currency"], "USD");

    // A database from before the totals counts its rows once.
    must(db.execute("DROP TRIGGER order_placed"));
    must(db.execute("DROP TRIGGER order_changed"));
    must(db.execute("DROP TRIGGER order_deleted"));
    must(db.execute("DELETE FROM order_days"));
    must(db.execute("DROP TRIGGER entry_added"));
    must(db.execute("DROP TRIGGER entry_moved"));
    must(db.execute("DROP TRIGGER entry_deleted"));
    must(db.execute("DELETE FROM entry_days"));
    {
        // This opening has to fill the emptied totals from the rows. The scope closes it, so that
        // the next one is a fresh start.
        DesignerDb again{scratch.path() / "data.db", core};
        const auto [kept, counted] = totals_kept_and_counted(again);
        EXPECT_EQ(kept, counted);
    }
    // The totals are filled by now, so a second start must leave them alone: counting the rows
    // again on top would double them.
    DesignerDb again{scratch.path() / "data.db", core};
    const auto [kept, counted] = totals_kept_and_counted(again);
    EXPECT_EQ(kept, counted);

    must(delete_site_rows(again, "tea"));
    // Only tea and cake ever had orders, so cake's days alone are left. Entries and hits were all
    // tea's, and nothing of them may remain.
    EXPECT_EQ(query_text(again, "SELECT group_concat(DISTINCT site) FROM order_days"), "cake");
    EXPECT_EQ(query_text(again, "SELECT COUNT(*) FROM entry_days"), "0");
    EXPECT_EQ(query_rows(again, "SELECT DISTINCT site FROM hits"), json::Array{});
}

TEST_F(OwnerPages, AnswerAsTheTablesAloneDo) {
    const auto indexed = answers();
    // Two answers without rows would be equal as well. This key isn't one that answers() sets at
    // the top, so it must come from within a result.
    ASSERT_THAT(indexed, testing::HasSubstr(R"("orders":)"));
    // The statements depend on their order: the old table of hits is renamed before a new one
    // takes its name, and dropped once its rows are copied.
    for (const auto statement : without_the_pages_indexes) must(db.execute(statement));
    EXPECT_EQ(indexed, answers());

    // Once all are seen, too.
    must(mark_seen(db, Inbox::Orders, "tea"));
    must(mark_chat_read(db, "tea", staff + 1, staff));
    // Taken while the indexes are gone and the counters lie by day, as the measure for the answers
    // after the next opening.
    const auto seen = answers();
    // Opened again, the counters lie by kind once more.
    DesignerDb again{scratch.path() / "data.db", core};
    // `db` was open before the counters were laid out anew, so this also shows that an open
    // connection keeps answering the same across that change.
    EXPECT_EQ(seen, answers());
    // The column wr is 1 for a table WITHOUT ROWID. The table by day was created without that
    // clause, so a 1 shows that it was replaced.
    EXPECT_EQ(query_text(again, "SELECT wr FROM pragma_table_list('hits')"), "1");
}

}  // namespace
}  // namespace quenro
