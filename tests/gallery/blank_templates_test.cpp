/*
 * Builds starter sites by key and checks details of the blank templates: where buttons lead, where
 * the logo stands and what the dashboard's tables show. `each_named` returns one field of the
 * nodes with a given name in display order, so the expected lists fix order and number as well as
 * values. Pages are picked by position, so moving a page within a template breaks these tests.
 */
#include <span>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/starter_site.h"
#include "outline.h"

namespace quenro::gallery {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

// Returns a copy, because the site it is taken from is gone once the statement ends.
Page first_page(std::string_view key) {
    return starter_site(key).value().pages.front().page;
}

TEST(BlankTemplates, PagesLeadToEachOtherOnlyWithinTheWebsite) {
    const Site website = starter_site("website").value();
    EXPECT_THAT(each_named(website.pages[0].page, "secondary button", &Node::href), ElementsAre("/pricing"));
    EXPECT_THAT(each_named(website.pages[1].page, "plan button", &Node::href), Each("/sign-in"));

    // Empty strings are expected instead of an empty list: the buttons are still on the page, they
    // just lead nowhere.
    EXPECT_THAT(each_named(first_page("landing"), "secondary button", &Node::href), ElementsAre(""));
    EXPECT_THAT(each_named(first_page("pricing"), "plan button", &Node::href), ElementsAre("", "", ""));
}

TEST(BlankTemplates, SignInShowsTheLogoOnlyWhereNoHeaderDoes) {
    EXPECT_THAT(each_named(first_page("login"), "brand", &Node::text), ElementsAre("Acme"));
    EXPECT_THAT(each_named(starter_site("website").value().pages[3].page, "brand", &Node::text), IsEmpty());
}

TEST(BlankTemplates, BlankHasNothingButItsRootAndTheSlot) {
    const Site site = starter_site("blank").value();
    EXPECT_EQ(site.pages[0].page.nodes.size(), 1);
    EXPECT_EQ(site.layout.nodes.size(), 2);
}

TEST(BlankTemplates, DashboardOverviewShowsTheNewestOrdersWithoutTheirStatus) {
    const Site site = starter_site("dashboard").value();
    const auto recent = each_named(site.pages[0].page, "cell", &Node::text);
    const auto all = each_named(site.pages[1].page, "cell", &Node::text);

    // Three rows of four cells against five rows of five. These must stop the test when they fail,
    // as the lines below index into both lists.
    ASSERT_EQ(recent.size(), 3 * 4);
    ASSERT_EQ(all.size(), 5 * 5);
    // The second cell is compared with the orders page itself, so the two tables have to agree.
    // The status is cell 3 of a full row, and the overview goes from the date straight to the
    // amount.
    EXPECT_THAT(std::span(recent).first(4), ElementsAre("#1042", all[1], "Nov 22", "$129.00"));
    EXPECT_EQ(all[3], "Paid");
}

TEST(BlankTemplates, DashboardAvatarsKeepTheirWidthOnPhones) {
    const Page customers = starter_site("dashboard").value().pages[2].page;
    // `avatar` points into `customers`, so the page has to be kept in a variable of its own.
    const Node* avatar = first_of_kind(customers, Kind::Image);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->phone->width, avatar->style.width);
}

}  // namespace
}  // namespace quenro::gallery
