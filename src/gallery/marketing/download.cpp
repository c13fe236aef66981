/*
 * Builds the download page out of constant tables: the app for each system, how to install it, and
 * how to run a server of one's own. `apps` feeds two sections, first the cards with their buttons
 * and then the installing steps, while `server_steps` feeds the last. The small helpers at the top
 * of the functions give both lists of steps the same column and the same boxes. `download_page`
 * puts the sections together and closes with the sign-up band.
 */
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "gallery/marketing/pages.h"
#include "gallery/marketing/pieces.h"
#include "gallery/sections/bands.h"
#include "gallery/sections/buttons.h"
#include "gallery/sections/cards.h"
#include "gallery/sections/content.h"
#include "gallery/sections/looks.h"
#include "gallery/sections/texts.h"

namespace quenro::gallery::marketing {
namespace {

// Goes into the command that `install_command_step` shows, which visitors copy as it stands, so it
// must be the script's full address.
constexpr std::string_view install_script_url = "https://example.com/download/install.sh";

// On Linux one program is both the app and the server.
constexpr std::string_view linux_package = "~/download/Quenro-linux-x86_64.tar.gz";

constexpr Heading page_heading{
    .eyebrow = "DOWNLOAD",
    .title = "Quenro as an app",
    .text =
        "The Quenro editor and your shop's admin in a window of their own, on your computer's dock or Start menu. "
        "Sign in with your Quenro account: everything is live, and kept safe in Quenro's cloud.",
};

constexpr Heading install_heading{.eyebrow = "INSTALL", .title = "Installing the app", .text = "Two minutes, once."};

constexpr Heading server_heading{
    .eyebrow = "YOUR OWN SERVER",
    .title = "An independent Quenro: on your own server or computer",
    .text =
        "For those who want everything on a server of their own, at their own domain: you are its admin, and it "
        "doesn't depend on Quenro's cloud. Bring your sites from Quenro's cloud once, or start anew.",
};

// One system's row. `icon`, `name`, `text`, `note` and `file` fill its download card; `installing`
// is used further down, in the box of the same name under the installing steps.
struct App {
    std::string_view icon;
    std::string_view name;
    std::string_view text;
    std::string_view note;
    std::string_view file;
    std::string_view installing;
};

// The order here is the order of both the cards and the installing steps. The texts repeat things
// set elsewhere: “Download for Mac” is the label that `add_app_downloads` makes from `name`, and
// the Linux text spells out the archive's name from `linux_package`. Change them together, or the
// instructions will speak of a button or a file that the visitor can't find.
constexpr App apps[] = {
    {
        .icon = "🍎",
        .name = "Mac",
        .text = "macOS 12 or newer, Apple silicon and Intel.",
        .note = "The first time, macOS asks: right-click the app and choose Open.",
        .file = "~/download/Quenro-mac.zip",
        .installing = "Click “Download for Mac”; Safari unzips it for you. Drag Quenro into Applications. "
                      "The first time, Control-click or right-click it and choose Open (or allow it under "
                      "System Settings → Privacy & Security → “Open Anyway”). Then sign in.",
    },
    {
        .icon = "🪟",
        .name = "Windows",
        .text = "Windows 10 and 11. Uses Microsoft Edge for its window.",
        .note = R"(The first time, Windows asks: "More info", then "Run anyway".)",
        .file = "~/download/Quenro-windows.zip",
        .installing = "Extract the zip into a folder of your own and double-click Quenro.exe. "
                      "If you see “Windows protected your PC”, choose “More info” → “Run anyway”. "
                      "Sign in, and pin it to Start to keep it at hand.",
    },
    {
        .icon = "🐧",
        .name = "Linux",
        .text = "64-bit (x86_64). Uses Edge, Chrome or Chromium for its window. Run ./quenro.",
        .note = "For ARM computers: Quenro-linux-arm64.tar.gz.",
        .file = linux_package,
        .installing = "Unpack it with “tar -xzf Quenro-linux-x86_64.tar.gz” and run Quenro/quenro. "
                      "It opens as an app window of Edge, Chrome or Chromium, or else in your browser. Then sign in.",
    },
};

// Must stay above `server_steps`, which reads it at start-up. Globals of one file are initialised
// from top to bottom, so below it this string would be read before it exists. For the same reason
// `download_page` can't be called while another file's globals are being initialised.
const std::string install_command_step = fmt::format(
    "On the server, as root, run “curl -fsSL {} | sudo sh -s shop.example.com” with your own domain at the end. "
    "It installs Quenro as a service and Caddy for HTTPS, and prints a setup code.",
    install_script_url);

// The numbers are part of the titles, so a step put in between means renumbering those after it.
const Passage server_steps[] = {
    {.title = "1 · A server and a domain",
     .text = "A Linux VPS (Debian, Ubuntu, Fedora…; x86_64 or ARM; 1 GB of memory is plenty) "
             "and a domain or subdomain whose DNS A record points to it."},
    {.title = "2 · One command", .text = install_command_step},
    {.title = "3 · Open your domain",
     .text = "Give the setup code, then either sign in with your Quenro account (your sites, products, orders, "
             "customers and chats move to your server) or start anew with an admin account of your own."},
    {.title = "4 · Yours from then on",
     .text = "You are its admin: your sites at your domain, your settings, your backups. "
             "Mail, calls and Stripe are set in /etc/quenro.env. Run the same command again to update."},
};

// The column that the installing steps, the server steps and the server panel share, so that they
// line up at one width. It returns the new box for the caller to fill or to style further, as
// `add_server_downloads` does with padding and a background.
NodeBuilder add_narrow_column(NodeBuilder parent, std::string_view name, float gap) {
    return parent.add_box(name).column(gap).set_max_width("820px").set_center();
}

// The nodes are named `topic` + " step", " title" and " text".
void add_step(NodeBuilder list, const std::string& topic, const Passage& step, std::string_view bg) {
    // The steps of one list all get the same three names: with the topic "install" each is an
    // "install step" that holds an "install title" and an "install text". A name therefore stands
    // for a whole list and doesn't single out one step.
    const auto box = list.add_box(topic + " step").column(6).set_padding(20, 24).set_radius(14).set_bg(bg);
    add_title(box, topic + " title", step.title, 18);
    add_words(box, topic + " text", step.text).set_line_height(1.65F);
}

void add_app_downloads(NodeBuilder root) {
    const auto section = add_section(root, "download section", no_bg, 64);

    // The 3 matches the number of rows in `apps`; look at it again when a system is added.
    const auto grid = section.add_box("download grid").grid(3, 22);
    for (const App& app : apps) {
        const auto card = add_panel(grid, "download card", 12, 28);
        card.add_text("download icon", app.icon).set_font_size(48);
        add_title(card, "download title", app.name, 22);
        add_words(card, "download text", app.text);
        // Gives "Download for Mac" and so on. The file comes from the same row as the name, so a
        // button can't point to another system's archive.
        add_link_button(card, "download button", {.label = fmt::format("Download for {}", app.name), .href = app.file})
            .set_padding(13, 24);
        add_muted_text(card, "download note", app.note, 13);
    }

    // Stands under the whole grid and not in a card, since it holds for all the apps alike.
    constexpr std::string_view need =
        "The apps need the internet: they are Quenro's editor, with your account and sites in Quenro's cloud. "
        "No account yet? Start free, then sign in in the app.";
    add_muted_text(section, "download need", need, 14).set_text_align("center");
}

void add_install_steps(NodeBuilder root) {
    const auto section = add_section(root, "install section", "$surface", 64);
    section_heading(section, install_heading, Alignment::Centered);

    const auto list = add_narrow_column(section, "install steps", 18);
    // Each app is turned into a `Passage`, so that one helper draws these steps and the server's.
    // The boxes take "$bg" because the section itself is "$surface"; with the same colour they
    // wouldn't stand out.
    for (const App& app : apps) add_step(list, "install", {.title = app.name, .text = app.installing}, "$bg");
}

// Takes the section and not the root, unlike its neighbours: the panel belongs inside the server
// section, between its heading and its steps.
void add_server_downloads(NodeBuilder section) {
    const auto panel =
        add_narrow_column(section, "server downloads", 12).set_padding(24).set_radius(18).set_bg("$surface");
    add_title(panel, "server pc title", "On a computer of your own", 20);
    add_words(panel, "server pc text",
              "Run Quenro Server on a Mac or a Windows PC (an office or shop computer that stays on): you are its "
              "admin, and other computers and phones on your network open it. "
              "For the internet, add a port forward or a tunnel. On Linux: ./quenro host.");

    const auto buttons = panel.add_box("server pc buttons").row(10);
    // Mac and Windows have server archives of their own, while the Linux button leads to the same
    // package as the app's card, since that one program does both.
    add_link_button(buttons, "server mac",
                    {.label = "Quenro Server for Mac", .href = "~/download/Quenro-server-mac.zip"})
        .set_padding(11, 18);
    add_outlined_button(buttons, "server windows",
                        {.label = "Quenro Server for Windows", .href = "~/download/Quenro-server-windows.zip"})
        .set_padding(11, 18);
    add_outlined_button(buttons, "server linux", {.label = "Linux", .href = linux_package}).set_padding(11, 18);
}

void add_own_server(NodeBuilder root) {
    const auto section = add_section(root, "server section", no_bg, 64);
    section_heading(section, server_heading, Alignment::Centered);
    add_server_downloads(section);

    const auto list = add_narrow_column(section, "server steps", 18);
    // The colours are the other way round from the installing steps: "$surface" boxes in a section
    // without a background.
    for (const Passage& step : server_steps) add_step(list, "server", step, "$surface");
}

}  // namespace

Page download_page() {
    Page page = inner_page("Download", page_heading);
    const auto root = root_node(page);
    // The sections are added to the same root one after another, so the order of these calls is
    // the order on the page: get the app, install it, then the server for those who want their
    // own. The closing band has to come last.
    add_app_downloads(root);
    add_install_steps(root);
    add_own_server(root);
    // The band's first button repeats the offer made under the cards, for visitors who have read
    // to the end and still have no account.
    hero_buttons(add_closing_band(root), {.label = "No account yet? Start free", .href = sign_up_href}, help_link);
    return page;
}

}  // namespace quenro::gallery::marketing
