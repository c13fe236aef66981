/*
 * Checks the SVG data address that `placeholder_picture` makes from a kind and three colours: each
 * known kind has its own drawing, and awkward characters in a colour can't break the address.
 */
#include "gallery/placeholder_picture.h"

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quenro::gallery {
namespace {

using testing::HasSubstr;

constexpr PictureColors indigo{.from = "#eef2ff", .to = "#e0e7ff", .shape = "#818cf8"};

TEST(PlaceholderPicture, DrawsEachKindDifferentlyAndAnyOtherAsCircles) {
    const auto circles = placeholder_picture("abstract", indigo);
    EXPECT_THAT(circles, HasSubstr("%3Ccircle cx='180' cy='160' r='200' fill='%23818cf8' opacity='.55'/%3E"));
    EXPECT_EQ(placeholder_picture("", indigo), circles);
    EXPECT_EQ(placeholder_picture("Toy", indigo), circles);

    // The set starts with the circles, so a listed kind that fell back to them fails, as do two
    // kinds drawn alike.
    std::set<std::string> seen{circles};
    for (const auto* kind : {"ui", "toy", "food", "photo", "jewel", "person", "product", "glasses", "glasses-sq"}) {
        EXPECT_TRUE(seen.insert(placeholder_picture(kind, indigo)).second) << kind;
    }
}

TEST(PlaceholderPicture, EscapesOnlyWhatWouldEndAnAttributeOrAnAddress) {
    // Percent signs, quotes, angle brackets and "#" must be escaped, while spaces and "é" stay.
    // "{0}" has to come out as typed and not be taken for a format field.
    const auto picture = placeholder_picture("food", {.from = "hsl(0 50% 90%)", .to = "\"><é", .shape = "{0}"});

    EXPECT_THAT(picture, testing::StartsWith("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' "));
    EXPECT_THAT(picture, HasSubstr("offset='0' stop-color='hsl(0 50%25 90%25)'"));
    EXPECT_THAT(picture, HasSubstr("offset='1' stop-color='%22%3E%3Cé'"));
    EXPECT_THAT(picture, HasSubstr("fill='{0}'"));
    EXPECT_EQ(picture.find_first_of("\"<>#"), std::string::npos);
}

}  // namespace
}  // namespace quenro::gallery
