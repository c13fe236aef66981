/*
 * Fills in one literal structure with the page's name, its heading and ten questions with their
 * answers, and hands it to questions_section, which makes the whole page from it. Unlike home_page
 * and shops_page, it takes no root node and adds no sections itself, so what can be changed here
 * is the wording and the choice and order of the questions.
 */
#include "gallery/marketing/pages.h"
#include "gallery/sections/standard_pages.h"

namespace quenro::gallery::marketing {

// The answers are plain text and follow no setting: the 5 sites and 200 MB, for example, have to
// be edited here if those limits change. The hourly copy and the handling of card numbers are also
// described in features.cpp, so keep the two in step.
Page help_page() {
    // C++ takes designated initializers only in the order in which the structure declares its
    // members, so moving .questions above .heading would not compile.
    return questions_section({
        .name = "Help",
        .heading =
            {
                .eyebrow = "HELP",
                .title = "Questions people ask",
                .text = "If yours isn't here, leave us a message on the Contact page: we answer.",
            },
        .questions =
            {
                {.question = "Does it cost anything?",
                 .answer = "Making and publishing your site is free. "
                           "If you take card payments, Stripe keeps its usual fee from each one."},
                {.question = "How do I sign up?",
                 .answer = "Choose a name, which becomes your sites' address, and give your email. "
                           "We send you a link: open it, choose a password, and you're in."},
                {.question = "Do I need Stripe?",
                 .answer = "Only to take cards online. "
                           "Without it, orders still arrive and you arrange payment with your customer."},
                {.question = "Can I use my own domain?",
                 .answer = "Yes. Add it in Manage → Publish & domains and point it at our server. "
                           "Its certificate is made automatically."},
                {.question = "How many sites can I have?",
                 .answer = "Up to 5 sites and 200 MB (pictures included) per account."},
                {.question = "Can I take my site elsewhere?",
                 .answer = "Yes: download it as plain HTML files or as a React project, any time."},
                {.question = "Is there an app?",
                 .answer =
                     "Yes, for Mac, Windows and Linux: the editor and your shop's admin in a window of their own. "
                     "The apps need the internet."},
                {.question = "Can I run Quenro on my own server?",
                 .answer = "Yes. An independent copy runs on a Linux VPS at your own domain. "
                           "The one command that installs it is on the Download page."},
                {.question = "Is my data safe?",
                 .answer = "Everything is copied to a second place every hour, and every version of your site is kept. "
                           "Card numbers go to Stripe only."},
                {.question = "Which languages?",
                 .answer = "The editor speaks Chinese and English. "
                           "Your sites can be in Chinese, English and Persian, with a switch for visitors."},
            },
    });
}

}  // namespace quenro::gallery::marketing
