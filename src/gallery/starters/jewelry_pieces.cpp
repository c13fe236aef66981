/*
 * Builds the jewellery boutique's exhibits and turns an exhibit into a product row for the shop.
 * The link between the two is plain text: the list writes a price and a description into one
 * string, and the converter splits that string again, so the wording of a case is also its data
 * format. The name of a piece's shape does double duty as well, since the stone's colours for the
 * product picture are found by searching it. Nothing is kept between calls; both public functions
 * build fresh values from the constants here.
 */
#include "gallery/starters/jewelry_pieces.h"

#include <string_view>
#include <vector>

#include "base/text.h"
#include "gallery/placeholder_picture.h"
#include "gallery/sections/walkthrough.h"

namespace quenro::gallery {
namespace {

// Exhibits name their room through these two constants, so a room is spelt the same in each label
// that belongs to it.
constexpr std::string_view bridal = "Bridal";
constexpr std::string_view high_jewellery = "High Jewellery";

constexpr std::string_view platinum = "#dfe2e8";  // white gold looks the same
constexpr std::string_view yellow_gold = "#e8b04a";
constexpr std::string_view rose_gold = "#eab0a0";

// Ties a word to look for in a shape name to the colours of that stone's picture.
struct Gem {
    std::string_view word;  // in the name of a piece's shape
    PictureColors colors;
};

// Named apart from the table because it is the fallback in `gem_colors`, not the match for a word.
constexpr PictureColors diamond_colors{.from = "#16181f", .to = "#2c303c", .shape = "#e9cd8a"};
constexpr PictureColors ruby_colors{.from = "#2a1418", .to = "#5a2030", .shape = "#f2a0b4"};

// Searched from the top, and the first word found wins, so a new word that contains another one
// has to stand before it. The colours given by position follow the order from, to, shape.
constexpr Gem gems[] = {
    {.word = "ruby", .colors = ruby_colors},
    {.word = "pink", .colors = ruby_colors},
    {.word = "sapphire", .colors = {"#121a30", "#23345e", "#9fc0ff"}},
    {.word = "emerald", .colors = {"#10221a", "#1f4a36", "#8fe0b4"}},
    {.word = "pearl", .colors = {"#1e1c22", "#3a3640", "#f4efe6"}},
};

// Finds the stone by substring: "halo-pink" contains "pink" and gets the ruby colours, while
// "ring" or "bracelet" matches no word and gets the diamond ones. A new coloured stone therefore
// needs both a suffix in its shape name and a row in `gems`.
PictureColors gem_colors(std::string_view shape) {
    for (const Gem& gem : gems) {
        if (shape.contains(gem.word)) return gem.colors;
    }
    return diamond_colors;
}

// The size is set after `picture_exhibit` returns, so these 4:3 measures replace whatever it
// chose.
Exhibit jewel_picture_exhibit(const ExhibitLabel& label, const PictureColors& colors) {
    Exhibit picture = picture_exhibit(label, "jewel", colors);
    picture.w = 1.2F;
    picture.h = 0.9F;
    return picture;
}

// `shape` picks the object on show and is read again by `gem_colors`, so renaming one can change
// the colours of its product picture.
Exhibit jewel_object_exhibit(const ExhibitLabel& label, std::string_view shape, std::string_view metal) {
    Exhibit piece = object_exhibit(label, shape, metal);
    piece.link = "#";
    piece.link_text = "Ask about this piece";
    return piece;
}

}  // namespace

// Each room opens with its two framed pictures, followed by its cases. A case's text has to start
// with "CAD ", the price, a full stop and a space, because `piece_from_exhibit` cuts it there; the
// pictures' texts carry no price.
std::vector<Exhibit> jewelry_exhibits() {
    return {
        jewel_picture_exhibit({.room = bridal,
                               .title = "The Bridal Collection",
                               .text = "Every engagement ring is made to order in our workshop, in four to six weeks."},
                              {"#1f2536", "#3b3352", "#e9cd8a"}),
        jewel_picture_exhibit(
            {.room = bridal,
             .title = "Conflict-free, always",
             .text = "Each diamond comes with its GIA certificate and a record of where it was mined."},
            {"#14202a", "#24414a", "#cfe7ef"}),
        jewel_object_exhibit(
            {.room = bridal,
             .title = "Classic Solitaire",
             .text = "CAD 6,800. A 1.00 ct round brilliant diamond, D colour, VVS1, held in six platinum claws."},
            "ring", platinum),
        jewel_object_exhibit(
            {.room = bridal,
             .title = "Halo Engagement Ring",
             .text = "CAD 9,400. A 1.20 ct centre stone ringed by sixteen diamonds, with more down the shoulders."},
            "halo", platinum),
        jewel_object_exhibit({.room = bridal,
                              .title = "Rosé Halo",
                              .text = "CAD 12,500. A rare pink diamond in rose gold, ringed by white diamonds."},
                             "halo-pink", rose_gold),
        jewel_object_exhibit({.room = bridal,
                              .title = "Sapphire Solitaire",
                              .text = "CAD 5,600. A 2 ct cornflower-blue sapphire from Sri Lanka, in white gold."},
                             "ring-sapphire", platinum),
        jewel_object_exhibit(
            {.room = bridal,
             .title = "Eternity Band",
             .text = "CAD 4,200. Twenty-eight diamonds all the way round, with a plain band to wear beside it."},
            "band", platinum),
        jewel_object_exhibit({.room = bridal,
                              .title = "Emerald Solitaire",
                              .text = "CAD 7,300. A Colombian emerald, deep green, in 18k yellow gold."},
                             "ring-emerald", yellow_gold),

        jewel_picture_exhibit({.room = high_jewellery,
                               .title = "High Jewellery 2026",
                               .text = "Twelve one-of-a-kind pieces, each designed around a single remarkable stone."},
                              {"#26162a", "#4a2440", "#f0c2d4"}),
        jewel_picture_exhibit({.room = high_jewellery,
                               .title = "The Atelier",
                               .text = "Four goldsmiths, one bench each. Visit and watch a piece being set."},
                              {"#1c1a14", "#3d3524", "#e9cd8a"}),
        jewel_object_exhibit(
            {.room = high_jewellery,
             .title = "Midnight Sapphire",
             .text = "CAD 18,000. A 3 ct pear-shaped sapphire in a halo of diamonds, on a fine platinum chain."},
            "pendant-sapphire", platinum),
        jewel_object_exhibit(
            {.room = high_jewellery,
             .title = "Diamond Drops",
             .text = "CAD 7,900. Pear-shaped diamonds hanging from brilliant-cut studs, in yellow gold."},
            "earrings", yellow_gold),
        jewel_object_exhibit({.room = high_jewellery,
                              .title = "Tennis Bracelet",
                              .text = "CAD 11,200. Thirty-six diamonds, 5 ct in all, set edge to edge."},
                             "bracelet", platinum),
        jewel_object_exhibit({.room = high_jewellery,
                              .title = "Pearl Drops",
                              .text = "CAD 2,400. South Sea pearls under small diamonds, in yellow gold."},
                             "earrings-pearl", yellow_gold),
        jewel_object_exhibit({.room = high_jewellery,
                              .title = "Emerald Pendant",
                              .text = "CAD 9,900. A pear-cut emerald with a halo of diamonds, on an 18k gold chain."},
                             "pendant-emerald", yellow_gold),
        jewel_object_exhibit({.room = high_jewellery,
                              .title = "Ruby Halo Ring",
                              .text = "CAD 8,800. A pigeon's-blood ruby from Burma, ringed by diamonds."},
                             "halo-ruby", yellow_gold),
    };
}

// Meant for the glass cases: whatever stands before the first ". " is taken as the price, with no
// check that it is a number.
ProductRow piece_from_exhibit(const Exhibit& exhibit) {
    ProductRow piece{
        .name = exhibit.title,
        .image = placeholder_picture("jewel", gem_colors(exhibit.shape)),
        .text = exhibit.text,
    };

    // This views the exhibit's text, not `piece.text`, so assigning `piece.text` below can't
    // disturb the characters being read.
    std::string_view label = exhibit.text;
    while (const auto rest = strip_prefix(label, "CAD ")) label = *rest;
    // "CAD 6,800. A 1.00 ct round brilliant diamond" has lost its "CAD " by now and splits into
    // "6,800" and "A 1.00 ct round brilliant diamond". The space in the separator matters, since
    // the point in "1.00" has none after it. Without a split, the price stays unset and the text
    // stays whole, "CAD " included.
    if (const auto halves = split_first(label, ". ")) {
        // Drops the thousands comma, so "6,800" is stored as "6800".
        piece.price = replace_all(halves->before, ",", "");
        piece.text = halves->after;
    }

    // Adds a full stop only where one is missing; an empty text becomes a single ".".
    if (!piece.text.ends_with('.')) piece.text += '.';
    return piece;
}

}  // namespace quenro::gallery
