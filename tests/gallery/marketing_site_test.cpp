/*
 * Checks that the "designer" site agrees with itself: the home page repeats the start of the
 * features and showcase pages, and the footer and the forms have their targets. Pages are picked
 * by position, so their order matters here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/starter_site.h"
#include "outline.h"

namespace quenro::gallery {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(MarketingSite, HomeShowsTheFirstFeaturesAndDemoSites) {
    const Site site = starter_site("designer").value();
    const Page& home = site.pages[0].page;

    const auto features = each_named(site.pages[1].page, "feature title", &Node::text);
    // The size must be certain before the next line reads six strings through a bare pointer. That
    // matcher also fixes the number, so a seventh feature on the home page fails.
    ASSERT_EQ(features.size(), 15);
    EXPECT_THAT(each_named(home, "feature title", &Node::text), ElementsAreArray(features.data(), 6));

    const auto demos = each_named(site.pages[2].page, "showcase visit", &Node::href);
    ASSERT_EQ(demos.size(), 16);
    EXPECT_THAT(each_named(home, "live visit", &Node::href), ElementsAreArray(demos.data(), 3));
}

TEST(MarketingSite, FooterAndFormsLeadSomewhere) {
    const Site site = starter_site("designer").value();
    EXPECT_THAT(each_named(site.layout, "footer link", &Node::href),
                ElementsAre("/", "/features", "/showcase", "/download", "/help", "/contact", "~/app"));
    EXPECT_THAT(each_named(site.pages[0].page, "describe box", &Node::form), ElementsAre("@~/app"));
    EXPECT_THAT(each_named(site.pages[6].page, "contact form", &Node::form), ElementsAre("contact"));
}

}  // namespace
}  // namespace quenro::gallery
