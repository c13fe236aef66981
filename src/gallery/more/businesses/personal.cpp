/*
 * Holds the content of two personal sites, a designer's résumé and a wedding, as constant data
 * that build_more_site turns into pages. Neither sells anything, so the general collection serves
 * other ends: a list of jobs in one, the timetable of a day in the other. Neither sets detail, so
 * their cards have plain titles and no button to a page of one item. What an object leaves out
 * decides which pages exist, and its menu must match: the résumé has three pages, the wedding
 * five. Both objects hold vectors and are built during program start-up, so initialisers of
 * globals in other files can't count on them being ready.
 */
#include "gallery/more/businesses.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {

// With about and questions left out, build_more_site adds just /, /experience and /contact, and
// the menu lists those three. Adding questions here would create /questions and a footer link by
// itself, but the menu entry has to be written by hand. The collection names no picture kind, so
// its cards and rows have no image. Two columns give the longer job texts more width and put the
// four entries in two rows of two. Items are shown in the order written, newest first. plain_theme
// is given only the accent colours and the font, where the wedding spells out its whole palette.
const MoreSiteContent resume{
    .theme = plain_theme({.primary = "#2563eb", .soft = "#eaf1ff", .font = "Inter"}),
    .shell =
        {
            .brand = "Alex Chen",
            .mark = "◆",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Experience", .href = "/experience"},
                    {.label = "Contact", .href = "/contact"}},
            .button = "Hire me",
            .button_href = "/contact",
            .footer_text = "© 2026 Alex Chen · Product designer · Vancouver",
        },
    .hero =
        {
            .heading = {.eyebrow = "PRODUCT DESIGNER",
                        .title = "Hi, I'm Alex. I design apps people enjoy.",
                        .text = "Eight years making apps for banks, shops and start-ups simpler to use."},
            .button = {.label = "Get in touch", .href = "/contact"},
            .second_button = {.label = "My experience", .href = "/experience"},
            .picture = "person",
            .tint = Tint::Blue,
        },
    .points = {{.icon = "🔍",
                .title = "Research",
                .text = "I watch people use the product before I change it. Five interviews settle most arguments."},
               {.icon = "✏️",
                .title = "Design",
                .text = "I sketch fast, prototype early and sweat the empty states and error messages."},
               {.icon = "🚀",
                .title = "Shipping",
                .text = "I pair with engineers through to release, then check whether the numbers moved."}},
    .call_to_action = {.title = "Looking for a designer?", .text = "I'm open to new roles and projects."},
    .collection =
        {
            .id = "experience",
            .page = {.label = "Experience", .href = "/experience"},
            .heading = {.eyebrow = "EXPERIENCE", .title = "Where I've worked"},
            .items =
                {{.name = "Lead designer, Northbank",
                  .meta = "2022 – NOW",
                  .text =
                      "I lead four designers on the mobile app. We cut opening an account from twenty minutes to six."},
                 {.name = "Senior designer, Shopwise",
                  .meta = "2019 – 2022",
                  .text = "Redesigned checkout, lifting completed orders by 18%, and started the design system six "
                          "teams now share."},
                 {.name = "Designer, Brightlabs",
                  .meta = "2017 – 2019",
                  .text = "As the only designer at a start-up of nine, I took our booking app from whiteboard to "
                          "100,000 users."},
                 {.name = "Design degree, Westshore University of Art and Design",
                  .meta = "2013 – 2017",
                  .text = "Majored in interaction design. My thesis was a transit app made with and for riders with "
                          "low vision."}},
            .columns = 2,
        },
    .contact =
        {
            .page = {.label = "Contact", .href = "/contact"},
            .heading = {.eyebrow = "CONTACT",
                        .title = "Let's work together",
                        .text = "Tell me about your project: I reply within a day."},
            .name = "contact form",
            .fields = {"Your name", "Email", "Company", "Your message"},
            .button = "Send",
            .details = {{.title = "EMAIL", .text = "hello@alexchen.example"},
                        {.title = "BASED IN", .text = "Vancouver · remote friendly"}},
        },
};

// The six items are the day's timetable: meta holds the time as plain text, so nothing sorts by it
// and the written order is the order on the page. That matters for the last entry, 12:00 AM, which
// ends the evening though it would sort first. The hero has a picture but the collection names
// none, so the cards go without and no item needs a tint. The wedding date stands in both footer
// and hero, and the reply date in both the call to action and the form heading; change each pair
// together. The story has no facts, so an empty list reaches the about page.
const MoreSiteContent wedding{
    .theme = {.bg = "#fffdfb",
              .surface = "#f8f1ec",
              .ink = "#3a2e2a",
              .muted = "#7a6a63",
              .line = "#eadfd7",
              .primary = "#9f6b5a",
              .on_primary = "#ffffff",
              .soft = "#f5e8e1",
              .font = "Cormorant Garamond"},
    .shell =
        {
            .brand = "Emma & Lucas",
            .mark = "♡",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "The day", .href = "/day"},
                    {.label = "Our story", .href = "/about"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "RSVP",
            .button_href = "/rsvp",
            .footer_text = "Emma & Lucas · 14 June 2027 · Rosewood Gardens",
        },
    .hero =
        {
            .heading = {.eyebrow = "14 JUNE 2027 · ROSEWOOD GARDENS",
                        .title = "We're getting married!",
                        .text = "Please join us to celebrate. We can't wait to see you."},
            .button = {.label = "RSVP", .href = "/rsvp"},
            .second_button = {.label = "The day", .href = "/day"},
            .picture = "photo",
            .tint = Tint::Pink,
        },
    .points = {{.icon = "💍",
                .title = "The ceremony",
                .text = "We'll say our vows at three under the big willow, or in the glasshouse if it rains."},
               {.icon = "🥂",
                .title = "The party",
                .text = "Dinner, cake and dancing are just across the lawn, so nobody has to drive anywhere."},
               {.icon = "🏨",
                .title = "Staying over",
                .text = "We've held some rooms at the inn on Mill Lane. Mention our names when you book."}},
    .call_to_action = {.title = "We hope you can come", .text = "Please let us know by 1 May."},
    .collection =
        {
            .id = "day",
            .page = {.label = "The day", .href = "/day"},
            .heading = {.eyebrow = "THE DAY",
                        .title = "The plan for the day",
                        .text = "Times are approximate: we'll be having fun."},
            .items = {{.name = "Ceremony",
                       .meta = "3:00 PM",
                       .text = "Come a little early to find a seat. There are no sides, and there will be tissues."},
                      {.name = "Drinks & photos",
                       .meta = "4:00 PM",
                       .text =
                           "Bubbles and lawn games among the roses, while we try to get all of you into one picture."},
                      {.name = "Dinner",
                       .meta = "6:00 PM",
                       .text = "Long tables, big dishes to pass around, and Lucas's grandmother's lemon cake."},
                      {.name = "Speeches",
                       .meta = "8:00 PM",
                       .text = "Emma's sister has promised to be brief. The best man has promised nothing."},
                      {.name = "Dancing",
                       .meta = "8:30 PM",
                       .text =
                           "We've been practising our first dance in the kitchen. Please join in as soon as you can."},
                      {.name = "Carriages",
                       .meta = "12:00 AM",
                       .text = "Sparklers, last hugs and a bus back into town for anyone who'd like a lift."}},
        },
    .contact =
        {
            .page = {.label = "RSVP", .href = "/rsvp"},
            .heading = {.eyebrow = "RSVP", .title = "Will you join us?", .text = "Please reply by 1 May."},
            .name = "rsvp form",
            .fields = {"Your name(s)", "Email", "Will you come? (yes / no)", "How many of you?",
                       "Food allergies or wishes", "A song that gets you dancing"},
            .button = "Send my reply",
            .details = {{.title = "WHERE", .text = "Rosewood Gardens, 3 Mill Lane"},
                        {.title = "DRESS", .text = "Garden party: comfy shoes for the lawn"}},
        },
    .about =
        MoreStory{
            .title = "How we met",
            .text = "A rainy bus stop, a shared umbrella, and the rest is history.",
            .parts = {{.title = "2019",
                       .text = "The number 14 was late and only Emma had an umbrella. By the time the bus came, we'd "
                               "decided to walk. Lucas lived the other way."},
                      {.title = "2025",
                       .text = "Six years, two flats and one cat later, Lucas suggested a stroll past the same stop. "
                               "It was raining again. She said yes before he'd finished asking."}},
        },
    .questions = {{.question = "Can I bring a guest?",
                   .answer = "The garden only holds so many, so we've named everyone on your invitation. If we've "
                             "missed someone dear, tell us."},
                  {.question = "Are children welcome?",
                   .answer = "Yes! Count them in your reply and we'll have crayons and an early supper waiting."},
                  {.question = "Gifts?",
                   .answer =
                       "Having you there is plenty. If you'd still like to, we're saving for a honeymoon in Portugal."},
                  {.question = "Parking?",
                   .answer = "There's a field by the gate, and you can leave your car in it until noon the next day."}},
};

}  // namespace quenro::gallery::businesses
