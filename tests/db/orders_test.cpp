/*
 * Writes rows of orders with plain SQL, reads them through the order functions and checks what
 * becomes of the columns. The fixture gives each test a new folder with its two databases, and
 * add_order takes status and stage as free text, so a test can store names that the enums don't
 * have. The last test needs no database: it turns enums into their stored names and back.
 */
#include "db/orders.h"

#include <gmock/gmock.h>

#include "db/records.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

struct StoredOrders : testing::Test {
    // The lines aren't JSON while the customer is, so one row shows both outcomes: a broken column
    // is read as null and the rest of the order still comes through.
    int64_t add_order(std::string_view status, std::string_view stage = "received") {
        return must(db.insert(R"(
            INSERT INTO orders(site, time, customer, lines, cents, currency, status, stage, cust, tnote, track, starting)
            VALUES ('tea', 5, '{"name": "Bo"}', 'not json', 1250, 'CAD', ?1, ?2, 7, 'Ring.', 'secret', 1))",
                              {status, stage}));
    }

    TemporaryFolder scratch = scratch_folder();
    Path core_file = scratch.path() / "core.db";
    CoreDb core{core_file};
    DesignerDb db{scratch.path() / "data.db", core};
};

TEST_F(StoredOrders, AreReadByTheirColumnsWithTheStatusAndStageAsEnums) {
    const auto id = add_order("awaiting payment", "out");
    const auto order = must(order_row(db, {.site = "tea", .id = id})).value();
    EXPECT_EQ(order.key().site, "tea");
    EXPECT_EQ(order.key().id, id);
    EXPECT_EQ(order.status, OrderStatus::AwaitingPayment);
    EXPECT_EQ(order.stage, OrderStage::Out);
    EXPECT_EQ(order.customer["name"], "Bo");
    EXPECT_TRUE(order.lines.is_null());
    EXPECT_EQ(order.customer_id, 7);
    EXPECT_EQ(order.note, "Ring.");
    EXPECT_EQ(order.cents, 1250);

    // Just one order is stored, so id + 1 names none. The right id under another site finds
    // nothing either: both parts of the key must match.
    EXPECT_EQ(must(order_row(db, {.site = "tea", .id = id + 1})), std::nullopt);
    EXPECT_EQ(must(order_row(db, {.site = "other", .id = id})), std::nullopt);

    must(set_order_status(db, order.key(), OrderStatus::Cancelled));
    EXPECT_TRUE(must(set_order_stage(db, order.key(), OrderStage::Done)));
    EXPECT_EQ(query_text(db, "SELECT status || '/' || stage FROM orders WHERE id = ?1", {id}), "cancelled/done");
}

// Not one that this program writes, but one that another version may have.
TEST_F(StoredOrders, AnUnknownStatusOrStageIsReadAsItIsStored) {
    const auto odd = add_order("shipped", "lost");
    add_order("new");
    const auto order = must(order_row(db, {.site = "tea", .id = odd})).value();
    EXPECT_EQ(order.status.text, "shipped");
    EXPECT_EQ(order.status.known(), std::nullopt);
    EXPECT_NE(order.status, OrderStatus::New);
    EXPECT_EQ(order.stage.text, "lost");

    // A name that no enum has drops no row: both lists hold the odd order and the new one.
    EXPECT_EQ(records_of<StoredOrder>(query_rows(db, "SELECT * FROM orders")).size(), 2U);
    EXPECT_EQ(starting_payments(db, 10).size(), 2U);
}

TEST(OrderNames, AreTheStoredTexts) {
    for (const auto status : {OrderStatus::New, OrderStatus::Paid, OrderStatus::Done, OrderStatus::Cancelled,
                              OrderStatus::AwaitingPayment}) {
        EXPECT_EQ(enum_named<OrderStatus>(enum_name(status)), status);
    }
    EXPECT_EQ(enum_name(OrderStatus::AwaitingPayment), "awaiting payment");
    // The match is exact, so a capital letter is enough to name nothing.
    EXPECT_EQ(enum_named<OrderStatus>("Paid"), std::nullopt);
    EXPECT_EQ(enum_named<OrderStage>(""), std::nullopt);
}

}  // namespace
}  // namespace quenro
