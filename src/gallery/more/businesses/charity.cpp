/*
 * Defines the content of one template site, a food bank, as a single constant record. It turns the
 * common parts of a site to a cause instead of sales: the collection lists programmes, the team
 * part lists volunteer jobs and the contact form takes donations. The menu and the buttons refer
 * to those parts by path, and the compiler doesn't check that the strings agree. Prices, a detail
 * page, a story and a film are left out, so those members keep their defaults.
 */
#include "gallery/more/businesses.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {

// In team.people, name is a job such as Sorting and role is when it takes place, so a change to
// how people are shown must suit these entries too. /donate has to match in the shell, hero and
// contact page, and /volunteers in the menu, second hero button and team page. Figures are
// repeated as plain text: three meals a dollar is in the first point and the contact text, so $20
// reads as 60 meals, and 40 is in the third point and the first programme. Receipts are for gifts
// over $20, so exactly $20 falls outside.
const MoreSiteContent charity{
    .theme = plain_theme({.primary = "#dc2626", .soft = "#fdecec", .font = "Inter"}),
    .shell =
        {
            .brand = "Harbor Food Bank",
            .mark = "❤",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "What we do", .href = "/programmes"},
                    {.label = "Volunteers", .href = "/volunteers"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Donate",
            .button_href = "/donate",
            .footer_text = "© 2026 Harbor Food Bank · Registered charity",
        },
    .hero =
        {
            .heading = {.eyebrow = "NO ONE IN OUR CITY SHOULD GO HUNGRY",
                        .title = "Food for every family that needs it",
                        .text = "Last year we shared 1.2 million meals with neighbours in need. You can help."},
            .button = {.label = "Donate", .href = "/donate"},
            .second_button = {.label = "Volunteer", .href = "/volunteers"},
            .picture = "food",
            .tint = Tint::Amber,
        },
    .points = {{.icon = "🥫",
                .title = "$1 = 3 meals",
                .text = "Grocers and farmers give or discount most of our food, so your dollar goes a very long way."},
               {.icon = "🙌",
                .title = "900 volunteers",
                .text = "Students, retirees and people who once needed a hamper themselves keep our doors open."},
               {.icon = "🏘",
                .title = "40 neighbourhoods",
                .text = "Wherever you live in the city, there's a pantry within a short walk or one bus ride."}},
    .call_to_action = {.title = "Help us share a meal", .text = "Every gift, big or small, feeds a neighbour."},
    .collection =
        {
            .id = "programmes",
            .page = {.label = "What we do", .href = "/programmes"},
            .heading = {.eyebrow = "WHAT WE DO", .title = "Our programmes"},
            .picture = "food",
            .items =
                {{.name = "Neighbourhood pantries",
                  .meta = "40 PLACES",
                  .text =
                      "Take a basket and choose what your family likes to eat. You don't need a referral or a reason.",
                  .tint = Tint::Amber},
                 {.name = "School breakfasts",
                  .meta = "22 SCHOOLS",
                  .text =
                      "Toast, fruit and milk before the bell, offered to the whole class so that no child stands out.",
                  .tint = Tint::Green},
                 {.name = "Home delivery",
                  .meta = "SENIORS",
                  .text =
                      "A weekly box for older neighbours who can't get out, brought by someone with time to say hello.",
                  .tint = Tint::Blue},
                 {.name = "Community kitchen",
                  .meta = "HOT MEALS",
                  .text = "Lunch is on the table at noon every day. Pull up a chair: there's always room for one more.",
                  .tint = Tint::Orange},
                 {.name = "Farm rescue",
                  .meta = "FRESH FOOD",
                  .text =
                      "Crooked carrots and surplus apples, collected from nearby farms before they can go to waste.",
                  .tint = Tint::Pink},
                 {.name = "Cooking classes",
                  .meta = "SKILLS",
                  .text = "Six evenings of cooking good dinners on a small budget. Everyone takes home what they made.",
                  .tint = Tint::Violet}},
        },
    .team =
        MoreTeam{
            .page = {.label = "Volunteers", .href = "/volunteers"},
            .heading = {.title = "Volunteer with us", .text = "Two hours a week makes a real difference."},
            .people = {{.name = "Sorting",
                        .role = "Saturdays",
                        .words = "Check dates and pack hampers. Bring the whole family."},
                       {.name = "Driving",
                        .role = "Weekdays",
                        .words = "Take our van on a morning round. Just bring your licence."},
                       {.name = "Kitchen",
                        .role = "Lunchtimes",
                        .words = "Chop, stir, serve, then sit down and eat with us."}},
        },
    .contact =
        {
            .page = {.label = "Donate", .href = "/donate"},
            .heading = {.eyebrow = "DONATE",
                        .title = "Give a gift of food",
                        .text = "Every dollar becomes three meals. Tax receipts for gifts over $20."},
            .name = "donation form",
            .fields = {"Your name", "Email", "Amount ($)", "Monthly or once?"},
            .button = "Donate",
            .details = {{.title = "BY MAIL", .text = "PO Box 120"},
                        {.title = "FOOD", .text = "Drop food at any grocery store bin"}},
        },
    .questions = {{.question = "Where does my money go?",
                   .answer = "Into food, and the vans and fridges that get it to people. Our full accounts are "
                             "published every spring."},
                  {.question = "Can I donate food?",
                   .answer = "Yes, please! Tinned fish, rice, peanut butter and baby formula run out first. Look for "
                             "our bin at your grocery store."},
                  {.question = "Do I get a tax receipt?",
                   .answer =
                       "For any gift over $20, by email. Monthly donors get a single receipt at the end of the year."},
                  {.question = "Can my company volunteer?",
                   .answer =
                       "We'd love to have you. A team of up to twenty can sort a whole truckload in one morning."}},
};

}  // namespace quenro::gallery::businesses
