/*
 * Defines the content of two template sites, a law firm and an estate agency, as constant records
 * with no functions. Repeated path strings tie each record together: the menu and the buttons
 * point to pages that the collection, team and contact parts name. The first record leaves out
 * parts that the second fills in, such as prices, a detail page and a story. Including
 * businesses.h matters for linking: a const at namespace scope is private to its source file
 * unless an earlier extern declaration, like the one in that header, gives it external linkage.
 */
#include "gallery/more/businesses.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {

// Lists its theme colours one by one, where realestate gets its theme from three values. Paths
// must agree within the record: /areas is in the menu, hero and collection, /lawyers in the menu
// and team, /consult in two buttons and the contact page. Keep repeated facts in step too: the
// free 30 minutes are in the call to action, the contact heading and the first answer, and "Four
// decades" is 2026 − 1986 = 40. Long texts are adjacent literals joined with nothing between them,
// so the space that ends a piece is needed.
const MoreSiteContent law{
    .theme = {.bg = "#ffffff",
              .surface = "#f5f5f2",
              .ink = "#1b1f2a",
              .muted = "#5c6170",
              .line = "#e3e3dc",
              .primary = "#7c2d12",
              .on_primary = "#ffffff",
              .soft = "#f6ece6",
              .font = "Libre Baskerville"},
    .shell =
        {
            .brand = "Hart & Cole",
            .mark = "§",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Practice areas", .href = "/areas"},
                    {.label = "Lawyers", .href = "/lawyers"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Free consultation",
            .button_href = "/consult",
            .footer_text = "© 2026 Hart & Cole LLP · Barristers & Solicitors",
        },
    .hero =
        {
            .heading = {.eyebrow = "LAWYERS SINCE 1986",
                        .title = "Clear advice when it matters",
                        .text = "Family, property, business and employment law, explained in plain words."},
            .button = {.label = "Book a free consultation", .href = "/consult"},
            .second_button = {.label = "What we do", .href = "/areas"},
            .picture = "person",
            .tint = Tint::Amber,
        },
    .points = {{.icon = "💬",
                .title = "Plain words",
                .text =
                    "Our letters make sense on first reading. You will know your options, and which one we recommend."},
               {.icon = "💲",
                .title = "Fixed fees",
                .text = "For most matters we agree the fee in writing at the outset, and that is the fee you pay."},
               {.icon = "📍",
                .title = "Local",
                .text =
                    "Four decades on Bay Street have taught us this city's courts, registries and planning office."}},
    .call_to_action = {.title = "Not sure where you stand?",
                       .text = "A free 30-minute consultation is the place to start."},
    .collection =
        {
            .id = "areas",
            .page = {.label = "Practice areas", .href = "/areas"},
            .heading = {.eyebrow = "PRACTICE AREAS", .title = "How we can help"},
            .items = {{.name = "Family law",
                       .meta = "SEPARATION · CUSTODY",
                       .text = "Parenting arrangements, support and the division of property, settled with as little "
                               "conflict as the circumstances allow."},
                      {.name = "Real estate",
                       .meta = "BUYING · SELLING",
                       .text = "We review the agreement before you sign, search the title and see that the keys change "
                               "hands on the day."},
                      {.name = "Wills & estates",
                       .meta = "PLANNING",
                       .text = "A valid will and powers of attorney spare your family difficult decisions. We also "
                               "guide executors through probate."},
                      {.name = "Business",
                       .meta = "COMPANIES · CONTRACTS",
                       .text = "Incorporation, shareholder agreements and commercial leases for owner-managed firms, "
                               "from first trading to eventual sale."},
                      {.name = "Employment",
                       .meta = "WORKERS · EMPLOYERS",
                       .text = "Offered a severance package, or about to offer one? Let us read the terms before "
                               "anything is signed."},
                      {.name = "Disputes",
                       .meta = "COURT · MEDIATION",
                       .text = "A frank assessment of your prospects comes first. We negotiate where we can and go to "
                               "trial where we must."}},
        },
    .team =
        MoreTeam{
            .page = {.label = "Lawyers", .href = "/lawyers"},
            .heading = {.title = "Our lawyers"},
            .people = {{.name = "Helen Hart",
                        .role = "Founding partner",
                        .words = "Opened the firm in 1986. Practises family and estates law."},
                       {.name = "James Cole",
                        .role = "Partner",
                        .words = "Advises business owners and acts in property transactions."},
                       {.name = "Priya Shah",
                        .role = "Associate",
                        .words = "Represents clients in employment claims and at mediation."}},
        },
    .contact =
        {
            .page = {.label = "Consultation", .href = "/consult"},
            .heading = {.eyebrow = "CONSULTATION",
                        .title = "Book a free consultation",
                        .text = "30 minutes to understand your situation and your options. Confidential."},
            .name = "consultation form",
            .fields = {"Your name", "Phone", "Email", "What is it about?"},
            .button = "Request a consultation",
            .details = {{.title = "OFFICE", .text = "400 Bay Street, Suite 12"},
                        {.title = "HOURS", .text = "Mon–Fri 8:30–5:30"}},
        },
    .questions = {{.question = "Is the first meeting free?",
                   .answer = "It is. You have thirty minutes with a lawyer and are under no obligation to retain us."},
                  {.question = "How do you charge?",
                   .answer = "By fixed fee wherever the work can be foreseen. Litigation is billed hourly, against an "
                             "estimate for each stage."},
                  {.question = "Is it confidential?",
                   .answer = "What you tell us stays with us, including at a first consultation that goes no further."},
                  {.question = "Can we meet by video?",
                   .answer =
                       "Certainly. You need only come to the office when a document must be witnessed in person."}},
};

// The list of homes is at /homes and the page of a single home at /home, one letter apart;
// detail's title "Home" is also the menu's label for "/". With prices set, all six items carry a
// price in bare digits, such as 889000, without currency or separators, so give a new item one
// too. /viewing must stay the same in the shell button, the second hero button, the detail button
// and the contact page. The twelve agents are counted in about.text and again in its facts, and
// the free valuation is offered in three parts.
const MoreSiteContent realestate{
    .theme = plain_theme({.primary = "#0f766e", .soft = "#e6f5f3", .font = "Manrope"}),
    .shell =
        {
            .brand = "Harbour Homes",
            .mark = "⌂",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "For sale", .href = "/homes"},
                    {.label = "Agents", .href = "/agents"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Book a viewing",
            .button_href = "/viewing",
            .footer_text = "© 2026 Harbour Homes Realty · Licensed real estate brokerage",
        },
    .hero =
        {
            .heading = {.eyebrow = "BUY · SELL · RENT",
                        .title = "Find the home that fits",
                        .text = "Homes for sale across the coast, with agents who know every street."},
            .button = {.label = "See homes for sale", .href = "/homes"},
            .second_button = {.label = "Talk to an agent", .href = "/viewing"},
            .picture = "photo",
            .tint = Tint::Blue,
        },
    .points =
        {{.icon = "🏡",
          .title = "Every listing, real photos",
          .text = "Taken in daylight, with a measured floor plan. The home you visit is the one you saw online."},
         {.icon = "🧭",
          .title = "Local agents",
          .text =
              "We live here too, and can tell you which streets get the evening sun and which get the ferry traffic."},
         {.icon = "🤝",
          .title = "Honest prices",
          .text = "Our valuations come from recent sales nearby, and we show you the figures behind them."}},
    .call_to_action = {.title = "Selling your home?",
                       .text = "Get a free valuation from an agent who knows your street."},
    .collection =
        {
            .id = "homes",
            .page = {.label = "Homes", .href = "/homes"},
            .heading = {.eyebrow = "FOR SALE",
                        .title = "Homes for sale",
                        .text = "New this week, and some favourites."},
            .picture = "photo",
            .items =
                {{.name = "Sea-view townhouse",
                  .meta = "3 BED · 2 BATH · 140 M²",
                  .price = "889000",
                  .text = "Watch the boats come in from a west-facing roof terrace. Three bright floors and a garage, "
                          "five minutes from the sand.",
                  .tint = Tint::Blue},
                 {.name = "Garden cottage",
                  .meta = "2 BED · 1 BATH · 90 M²",
                  .price = "649000",
                  .text =
                      "Behind a picket gate on a quiet lane, with a wood stove, a new roof and two old apple trees.",
                  .tint = Tint::Green},
                 {.name = "City loft",
                  .meta = "1 BED · 1 BATH · 75 M²",
                  .price = "529000",
                  .text = "Exposed brick and four-metre ceilings in a converted cannery, with the market and the train "
                          "at the corner.",
                  .tint = Tint::Violet},
                 {.name = "Family home",
                  .meta = "4 BED · 3 BATH · 210 M²",
                  .price = "1249000",
                  .text = "Room for everyone: a big kitchen opening onto a level lawn, and a walk to school with no "
                          "roads to cross.",
                  .tint = Tint::Amber},
                 {.name = "Harbour apartment",
                  .meta = "2 BED · 2 BATH · 98 M²",
                  .price = "735000",
                  .text = "A sixth-floor corner above the marina. The balcony wraps around, and there's a lift to "
                          "secure parking.",
                  .tint = Tint::Orange},
                 {.name = "Hillside plot",
                  .meta = "LAND · 800 M²",
                  .price = "399000",
                  .text = "South-facing land with a view across the bay. Water and power reach the boundary, ready for "
                          "your plans.",
                  .tint = Tint::Pink}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "Home",
            .path = "/home",
            .button = {.label = "Book a viewing", .href = "/viewing"},
        },
    .team =
        MoreTeam{
            .page = {.label = "Agents", .href = "/agents"},
            .heading = {.title = "Our agents", .text = "Ask any of us: we answer the same day."},
            .people = {{.name = "Sarah Kim",
                        .role = "Sales agent",
                        .words = "Walks first-time buyers through every line of the offer."},
                       {.name = "David Ortiz",
                        .role = "Senior agent",
                        .words = "Knows every house on the waterfront, and what it last sold for."},
                       {.name = "Nina Patel",
                        .role = "Rentals",
                        .words = "Matches good tenants with landlords who fix things."}},
        },
    .contact =
        {
            .page = {.label = "Viewing", .href = "/viewing"},
            .heading = {.eyebrow = "VIEWING",
                        .title = "Book a viewing",
                        .text = "Tell us which home and when: an agent will meet you there."},
            .name = "viewing form",
            .fields = {"Your name", "Phone", "Email", "Which home?", "When suits you?"},
            .button = "Book my viewing",
            .details = {{.title = "OFFICE", .text = "5 Quay Street"},
                        {.title = "OPEN", .text = "Mon–Sat, 9–6"},
                        {.title = "SELLING?", .text = "Ask for a free valuation"}},
        },
    .about =
        MoreStory{
            .title = "Selling homes on the coast since 1998",
            .text = "A family firm of twelve agents.",
            .parts = {{.title = "Valuations",
                       .text = "An agent spends an hour at your home, then sends a written price range and the sales "
                               "it rests on. It's free, even if you're only curious."},
                      {.title = "Marketing",
                       .text = "We arrange the photographer, the floor plan and the open house, and ring the buyers on "
                               "our list before the sign goes up."}},
            .facts = {{.number = "1,800+", .label = "homes sold"},
                      {.number = "12", .label = "agents"},
                      {.number = "26", .label = "years"}},
        },
    .questions =
        {{.question = "How much does it cost to sell?",
          .answer = "One commission, agreed before we list and due only when the sale closes. Photos and advertising "
                    "are included."},
         {.question = "Can I see a home at the weekend?",
          .answer =
              "Saturday is our busiest day for viewings, and we can usually arrange a Sunday with a little notice."},
         {.question = "Do you help with mortgages?",
          .answer = "We can introduce you to independent brokers. It's worth being pre-approved before you fall for a "
                    "place."},
         {.question = "Can I walk through in 3D?",
          .answer = "Many of our homes have a 3D tour. Ask the agent for the link, or for a live video visit."}},
};

}  // namespace quenro::gallery::businesses
