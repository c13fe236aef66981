/*
 * Turns constant tables of sample data into a three-page admin site. `build_dashboard_site`
 * creates the site around the sidebar layout, then adds the pages; each one starts in `app_page`,
 * which puts the top bar in place, adds its own cards or table, and ends in `finish_page`, which
 * takes the page by move, so nodes have to be added before that. A NodeBuilder is a handle:
 * helpers take it by value, yet what they add lands in the page it came from. Menu targets and
 * page paths are separate literals that have to be kept equal by hand.
 */
#include "gallery/templates/dashboard.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "gallery/placeholder_picture.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"
#include "gallery/templates/theme.h"
#include "model/builder.h"

namespace quenro::gallery {
namespace {

// Handed to `template_site` where the website and single-page templates pass `default_page_width`.
constexpr std::uint32_t dashboard_width = 1440;

struct MenuItem {
    std::string_view icon;
    std::string_view label;
    // Equals a path given to `add_site_page`, or stays empty, as for Settings, which has no page
    // in this site.
    std::string_view href;
};

constexpr MenuItem menu[] = {
    {.icon = "▦", .label = "Overview", .href = "/"},
    {.icon = "🛒", .label = "Orders", .href = "/orders"},
    {.icon = "👥", .label = "Customers", .href = "/customers"},
    {.icon = "⚙", .label = "Settings"},
};

struct Stat {
    std::string_view label;
    std::string_view value;
    // Has to begin with its sign, because `overview_page` picks the text colour from the first
    // character.
    std::string_view change;
};

constexpr Stat stats[] = {
    {.label = "Revenue", .value = "$48,210", .change = "+12.5%"},
    {.label = "Orders", .value = "1,284", .change = "+8.1%"},
    {.label = "Customers", .value = "892", .change = "+3.4%"},
    {.label = "Refunds", .value = "14", .change = "−2.0%"},
};

struct Customer {
    std::string_view name;
    std::string_view email;
    std::string_view spent;
};

// `orders` borrows the first five names by index, so this table has to come first, and reordering
// it changes who placed which order. The length of a name also decides the tint of its avatar.
constexpr Customer customers[] = {
    {.name = "Amara Osei", .email = "amara@example.com", .spent = "$1,240"},
    {.name = "Jonas Weller", .email = "jonas@example.com", .spent = "$860"},
    {.name = "Priya Raman", .email = "priya@example.com", .spent = "$2,115"},
    {.name = "Mateo Ferraro", .email = "mateo@example.com", .spent = "$310"},
    {.name = "Hana Mori", .email = "hana@example.com", .spent = "$975"},
    {.name = "Elliot Brandon", .email = "elliot@example.com", .spent = "$640"},
};

constexpr std::string_view avatar_tints[] = {"#fde68a", "#bbf7d0", "#bfdbfe", "#fbcfe8", "#ddd6fe", "#fed7aa"};

struct Order {
    std::string_view number;
    std::string_view customer;
    std::string_view date;
    std::string_view status;
    std::string_view total;
};

// Kept newest first: the overview takes its recent orders from the front, and the orders page
// promises this order in its subtitle.
constexpr Order orders[] = {
    {.number = "#1042", .customer = customers[0].name, .date = "Nov 22", .status = "Paid", .total = "$129.00"},
    {.number = "#1041", .customer = customers[1].name, .date = "Nov 22", .status = "Shipped", .total = "$84.50"},
    {.number = "#1040", .customer = customers[2].name, .date = "Nov 21", .status = "Shipped", .total = "$310.00"},
    {.number = "#1039", .customer = customers[3].name, .date = "Nov 20", .status = "Refunded", .total = "$45.00"},
    {.number = "#1038", .customer = customers[4].name, .date = "Nov 19", .status = "Paid", .total = "$212.75"},
};

// May not exceed the number of orders, which `std::span::first` requires. With 3 of the 5, the
// overview shows #1042, #1041 and #1040.
constexpr std::size_t recent_order_count = 3;

// Pairs a heading with a pointer to the Order field below it, so `table_card` can show any choice
// of fields in any sequence without code for each one.
struct Column {
    std::string_view title;
    std::string_view Order::* cell;
};

constexpr Column number_column{.title = "Order", .cell = &Order::number};
constexpr Column customer_column{.title = "Customer", .cell = &Order::customer};
constexpr Column date_column{.title = "Date", .cell = &Order::date};
constexpr Column status_column{.title = "Status", .cell = &Order::status};
constexpr Column total_column{.title = "Total", .cell = &Order::total};

struct TopBar {
    std::string_view title;
    std::string_view subtitle;
    std::string_view button;
};

// The frame around all three pages: a row that holds the sidebar of fixed width and then the slot
// for the page.
Page sidebar_layout() {
    Page layout = template_page("layout");
    const auto root = root_node(layout).row(0).set_align("stretch").set_padding(0).set_bg("$surface");
    const auto sidebar = add_white_card(root, "sidebar").column(6).set_padding(24, 16).set_width("240px");

    const auto logo = sidebar.add_box("logo").row(10).set_padding(4, 12);
    logo.add_icon("logo mark", "◆").set_color("$primary").set_font_size(22);
    logo.add_text("brand", "Acme").set_color("$ink").set_font(18, 700);
    sidebar.add_box("spacer").set_height("16px");

    for (const MenuItem& item : menu) {
        // The link's own text is empty because the icon and the label are separate children, each
        // with its own font.
        const auto link = sidebar.add_link("menu item", "").set_href(item.href);
        link.row(12).set_padding(10, 12).set_color("$muted").set_radius(8).set_component("MenuItem");
        link.add_icon("menu icon", item.icon).set_font_size(16);
        link.add_text("menu label", item.label).set_font(15, 600);
    }

    // Added after the sidebar, so that in this row the page's content comes beside the menu and
    // not before it.
    root.add_child(Kind::Slot, "page content");
    return finish_page(std::move(layout));
}

// Two groups in one row: "between" pushes the titles to one end and the search box and button to
// the other.
void app_top_bar(NodeBuilder parent, const TopBar& texts) {
    const auto bar = parent.add_box("top bar").row(16).set_justify("between");

    const auto titles = bar.add_box("title block").column(2);
    add_page_title(titles, "page title", texts.title).set_font(28, 800);
    add_muted_text(titles, "page subtitle", texts.subtitle, 15);

    const auto tools = bar.add_box("tools").row(12);
    tools.add_input("search", "Search…").set_width("260px");
    tools.add_button("new button", texts.button, ButtonLook::Primary).set_padding(10, 16);
}

// A page named after its top bar, which is all that it holds so far.
Page app_page(const TopBar& top_bar) {
    Page page = template_page(top_bar.title);
    // Makes the root a column, so whatever a page later adds through `root_node(page)` stacks
    // below the bar. The page is returned without `finish_page`, which is left to the caller once
    // its content is in.
    app_top_bar(root_node(page).column(24).set_padding(32, 36).set_width("fill"), top_bar);
    return page;
}

// Not a real table: the columns line up because every cell takes an equal share of its row.
void table_card(NodeBuilder parent, std::string_view name, std::initializer_list<Column> columns,
                std::span<const Order> rows) {
    const auto card = add_white_card(parent, name).column(0).set_radius(12);

    // The padding has to match that of the rows below; a different inset would shift the headings
    // away from their cells.
    const auto header = card.add_box("table header").row(0).set_padding(14, 24).set_color("$muted").set_font(13, 600);
    for (const Column& column : columns) header.add_text("column", column.title).set_width("fill");

    for (const Order& order : rows) {
        const auto row = card.add_box("table row").row(0).set_padding(14, 24);
        row.set_color("$ink").set_font_size(15).set_component("TableRow");
        // `order.*column.cell` reads the field that the column points to: `status_column` on the
        // first order gives "Paid".
        for (const Column& column : columns) row.add_text("cell", order.*column.cell).set_width("fill");
    }
}

Page overview_page() {
    Page page = app_page({.title = "Overview", .subtitle = "Here's what happened this week.", .button = "+ New order"});
    const auto root = root_node(page);

    const auto grid = root.add_box("stats").grid(4, 20);
    // One card for each entry; the grid is four wide, so the four stats fill exactly one line.
    for (const Stat& stat : stats) {
        const auto card = add_white_card(grid, "stat card");
        card.column(8).set_padding(20, 22).set_radius(12).set_component("StatCard");
        card.add_text("stat label", stat.label).set_color("$muted").set_font(14, 600);
        card.add_text("stat value", stat.value).set_color("$ink").set_font(28, 800);
        // Green needs a leading '+'; anything else turns red. The test doesn't look for a minus,
        // as "−2.0%" starts with the typographic sign, which is several bytes long and not the '-'
        // of ASCII. The colour follows the direction of the change, not whether it is welcome.
        card.add_text("stat change", stat.change)
            .set_color(stat.change.starts_with('+') ? "#059669" : "#dc2626")
            .set_font(13, 600);
    }

    const auto chart = add_white_card(root, "chart card").column(16).set_padding(22, 24).set_radius(12);
    add_card_title(chart, "chart title", "Sales", 18);
    chart.add_image("chart", "fill", "240px")
        .set_radius(8)
        .set_src(placeholder_picture("abstract", {.from = "#eef2ff", .to = "#e0e7ff", .shape = "#818cf8"}));

    // Leaves out the status, so each of the four columns gets a quarter of the row; the orders
    // page, with five, gives each a fifth.
    table_card(root, "recent orders", {number_column, customer_column, date_column, total_column},
               std::span(orders).first(recent_order_count));
    return finish_page(std::move(page));
}

// Returns the button so that the caller can restyle it, as `orders_page` does for the selected
// one.
NodeBuilder add_filter(NodeBuilder filters, std::string_view label) {
    return filters.add_button("filter", label, ButtonLook::Secondary)
        .set_padding(6, 14)
        .set_radius(pill_radius)
        .set_font(14, 600);
}

Page orders_page() {
    Page page = app_page({.title = "Orders", .subtitle = "Every order, newest first.", .button = "+ New order"});
    const auto root = root_node(page);

    const auto filters = root.add_box("filters").row(8);
    // Drawn as the chosen filter, by setting its colours over the secondary look. The table below
    // lists all orders to match.
    add_filter(filters, "All").set_bg("$primary-soft").set_color("$primary").set_border("1px solid $primary");
    // The labels repeat the spellings of `Order::status`, so a new status in the table needs a new
    // entry here as well.
    for (const std::string_view status : {"Paid", "Shipped", "Refunded"}) add_filter(filters, status);

    table_card(root, "orders", {number_column, customer_column, date_column, status_column, total_column}, orders);
    return finish_page(std::move(page));
}

Page customers_page() {
    // The 892 in the subtitle repeats the "Customers" figure in `stats`; change both together.
    Page page =
        app_page({.title = "Customers", .subtitle = "892 people have bought from you.", .button = "+ Add customer"});

    const auto grid = root_node(page).add_box("customer grid").grid(3, 20);
    for (const Customer& customer : customers) {
        const auto card = add_white_card(grid, "customer card");
        card.row(14).set_padding(18, 20).set_radius(12).set_component("CustomerCard");

        // The length of the name picks the tint, so a customer keeps the same one on every build.
        // "Amara Osei" has 10 bytes, and 10 % 6 = 4 gives "#ddd6fe". The six names here happen to
        // land on six different tints; a renamed customer may share one.
        const auto tint = avatar_tints[customer.name.size() % std::size(avatar_tints)];
        card.add_image("avatar", "48px", "48px")
            .set_phone({.width = "48px"})  // a phone stacks the card, which would stretch the picture across it
            .set_radius(pill_radius)
            .set_src(placeholder_picture("person", {.from = tint, .to = "#ffffff", .shape = "#6b7280"}));

        // Takes the width left over in the row, which moves the amount spent to the card's far
        // end.
        const auto words = card.add_box("customer text").column(2).set_width("fill");
        words.add_text("customer name", customer.name).set_color("$ink").set_font(16, 700);
        add_muted_text(words, "customer email", customer.email, 14);
        add_accent_text(card, "customer spent", customer.spent, 16, 700);
    }
    return finish_page(std::move(page));
}

}  // namespace

// The paths have to match the `href` values in `menu`, or the sidebar would lead to pages that
// don't exist.
Site build_dashboard_site() {
    Site site = template_site("Acme Admin", dashboard_width, sidebar_layout());
    add_site_page(site, "Overview", "/", overview_page());
    add_site_page(site, "Orders", "/orders", orders_page());
    add_site_page(site, "Customers", "/customers", customers_page());
    return site;
}

}  // namespace quenro::gallery
