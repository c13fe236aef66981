/*
 * Sets up a server with one designer, vera, whose site has a shop, visitors and a chat, so that
 * tests can see whether others read or change what is hers. The constructor fills the server
 * through its API and partly straight in the databases. Private texts carry the word hush, and
 * values that the server makes, such as tokens, are gathered in secrets, so an answer can be
 * searched for both. belongings() writes her rows and files as text, and two such sets, taken
 * before and after a request, show what it changed.
 */
#include "victim.h"

#include <fmt/format.h>

#include "base/base64.h"
#include "base/crypto.h"
#include "db/settings.h"
#include "db/users.h"
#include "json/json.h"
#include "support/results.h"
#include "support/test_sites.h"

namespace quenro {
namespace {

using json::Array;
using json::Object;

// A start is refused when QUENRO_TURN lacks its secret file or QUENRO_SMTP lacks QUENRO_MAIL_FROM,
// so these are given in pairs.
ServerSetup with_services_at(const std::string& url) {
    return {
        .environment = {{"QUENRO_HOST_MODE", "1"},
                        {"QUENRO_STRIPE_URL", url},
                        {"QUENRO_ANTHROPIC_URL", url},
                        {"ANTHROPIC_API_KEY", "hush-claude-key"},
                        {"QUENRO_TURN", "turn.example"},
                        {"QUENRO_SMTP", "smtp://127.0.0.1:1"},
                        {"QUENRO_MAIL_FROM", "shop@example.com"}},
        .secret_files = {{"QUENRO_STRIPE_PLATFORM_FILE", "sk_test_hush_platform"},
                         {"QUENRO_TURN_SECRET_FILE", "hush-turn-secret"}},
    };
}

// Calls meant for Stripe and for Anthropic get the same answer, since both services are set to
// this one address.
FakeAnswer accept_anything(const Request& /*request*/) {
    return json_answer(200, R"({"id": "cs_1", "url": "https://pay.example/"})");
}

// The mug has 5 left and no size to choose, so receive_visitors can order it without options.
json::Value shop_site(std::string_view text) {
    const auto tables = must(json::parse(R"([{
        "id": "goods",
        "fields": [{"key": "price", "kind": "price"}, {"key": "left", "kind": "stock"}, {"key": "size", "kind": "options"}],
        "items": [{"id": "tea", "name": "Tea", "price": "3", "size": "S, L"}, {"id": "mug", "price": "8", "left": "5"}]}])"));
    return small_site("Shop", text, {{"collections", tables}});
}

// An entry is the table's name and the row as JSON, so a change in one column makes a different
// entry.
void add_rows(Belongings& belongings, std::string_view table, const Array& rows) {
    for (const auto& row : rows) belongings.insert(fmt::format("{} {}", table, json::write(row)));
}

}  // namespace

// outside comes before server, whose environment needs its address. hold_chat joins as the owner
// with TestServer::password, so it has to run before the UPDATE below gives vera another password.
Victim::Victim()
    : outside(accept_anything),
      server(with_services_at(outside.url())),
      vera{.owner = server.account("vera"), .site = "veras", .domain = "hush.example"} {
    open_shop();
    receive_visitors();
    hold_chat();

    const auto core = server.core_db();
    must(core->execute("UPDATE users SET email = 'hush@example.com', hash = ?2 WHERE id = ?1",
                       {vera.owner.id, keep_secret(hash_password("hush password"))}));
    must(set_setting(*core, "signup_code", "hush-invitation"));
    keep_secret(vera.owner.token);
    // A SQLite file begins with these words, so they would give away an answer that holds a
    // database file.
    keep_secret("SQLite format");
    keep_secret(TestServer::password);
}

void Victim::open_shop() {
    const auto& owner = vera.owner;
    // The first three calls leave an old version, the published one and a newer draft. The
    // published text is the one without hush.
    save_site(server, owner, vera.site, shop_site("hush: an old version"));
    vera.address = publish_site(server, owner, vera.site, shop_site("Welcome"));
    save_site(server, owner, vera.site, shop_site("hush: a draft for happy customers"));
    save_site(server, owner, "draft", small_site("hush: never published"));

    server.call(owner, post("/api/domains", Object{{"domain", vera.domain}, {"site", vera.address}}));
    server.call(owner, put("/api/me", Object{{"notify", outside.url() + "/hush"}, {"stripe", "sk_test_hush"}}));
    server.call(owner, put("/api/projects/veras/shop", Object{{"fee", 200}}));
    // Written straight to her database, so nothing has to be connected at Stripe for it.
    must(set_setting(*server.designer_db(owner.name), "stripe_acct", "acct_hush"));
}

void Victim::receive_visitors() {
    server.call({.method = "POST",
                 .target = "/api/form/veras/contact",
                 .headers = {{"content-type", "application/x-www-form-urlencoded"}},
                 .body = "message=hush"});
    server.call(post("/api/hit/veras", Object{{"k", "from"}, {"l", "hush.example"}}));
    server.call(post("/api/social/veras/note", Object{{"text", "Lovely tea"}}));
    server.call(post("/api/social/veras/like/1"));

    const Object buyer{{"email", "buyer@example.com"}, {"name", "hush buyer"}, {"password", "hush password"}};
    auto order = buyer;
    // The token from joining goes along with the order as ct, and is kept as a secret on the way.
    order.set("ct", keep_secret(server.call(post("/api/shop/veras/join", buyer))["t"]));
    order.set("back", "https://shop.example/");
    order.set("items", Array{Object{{"c", "goods"}, {"i", "mug"}}});
    server.call(post("/api/order/veras", order));
    // The tracking key is read from the order's row, which is the first and only one so far.
    keep_secret(must(server.designer_db("vera")->select_row("SELECT track FROM orders"))["track"]);
}

void Victim::hold_chat() {
    const auto join = [&](const Object& who) {
        return keep_secret(server.call(post("/api/chat/veras/join", who))["t"]);
    };
    // The visitor joins before the owner, yet is number 2 in the messages below, and the owner is
    // 1.
    const auto visitor = join({{"name", "hush visitor"}});
    const auto owner = join({{"staff", true}, {"name", "vera"}, {"password", TestServer::password}});

    const Object question{
        {"t", visitor}, {"to", 1}, {"text", "hush?"}, {"pic", "data:image/png;base64," + base64_encode("hush")}};
    keep_secret(server.call(post("/api/chat/veras/send", question))["msg"]["pic"]);
    server.call(post("/api/chat/veras/send", Object{{"t", owner}, {"to", 2}, {"text", "hush!"}}));
    server.call(vera.owner, post("/api/projects/veras/staff", Object{{"name", "Sam"}, {"password", "hush password"}}));
}

// A value that isn't a string throws here. An empty one kept in its place would be found in every
// answer.
std::string Victim::keep_secret(const json::Value& secret) {
    return secrets.emplace_back(secret.as_string().value());
}

Target Victim::intruder() {
    Target eve{.owner = server.account("eve"), .site = "eves", .domain = "eve.example"};
    eve.address = publish_site(server, eve.owner, eve.site, shop_site("Eve's"));
    return eve;
}

std::string Victim::join_chat() {
    return server.call(from_new_client(post("/api/chat/veras/join", Object{{"name", "Eve"}})))["t"].string_or();
}

// The count is read before from_new_client raises it: the first customer is eve0 if nobody has
// joined the chat, and the next call gets a higher number, so no two share an email.
std::string Victim::join_shop() {
    const Object customer{
        {"email", fmt::format("eve{}@example.com", clients_)}, {"name", "Eve"}, {"password", TestServer::password}};
    return server.call(from_new_client(post("/api/shop/veras/join", customer)))["t"].string_or();
}

TestRequest Victim::from_new_client(TestRequest request) {
    // The count goes up first and is written in hex, so the tenth client gets a.
    return from_client(fmt::format("2001:db8:{:x}::1", ++clients_), std::move(request));
}

Belongings Victim::belongings() const {
    Belongings found;
    const auto db = server.designer_db(vera.owner.name);
    for (const auto& row : must(db->select("SELECT name FROM main.sqlite_schema WHERE type = 'table'"))) {
        const auto table = row["name"].string_or();
        // Leaves out SQLite's own tables, such as sqlite_sequence.
        if (!table.starts_with("sqlite_")) add_rows(found, table, must(db->select("SELECT * FROM main." + table)));
    }

    const auto core = server.core_db();
    // Rows of admins count too, so an account that became an admin would show here.
    add_rows(found, "users", must(core->select("SELECT * FROM users WHERE id = ?1 OR admin", {vera.owner.id})));
    add_rows(found, "server settings", must(core->select("SELECT * FROM settings")));
    // A table's name can't be a bound parameter, so it is joined into the text from this fixed
    // list.
    for (const std::string table : {"sessions", "sites", "shares", "domains", "spend_user"}) {
        add_rows(found, table, must(core->select("SELECT * FROM " + table + " WHERE user_id = ?1", {vera.owner.id})));
    }

    const auto folder = server.data_dir() / "designers" / vera.owner.name;
    for (const auto& file : list_files_below(folder)) {
        const auto name = file.lexically_relative(folder).native();
        // Skips data.db and the files that SQLite keeps beside it, such as data.db-wal. Their
        // bytes can change while the rows, read above, stay the same.
        if (!name.starts_with("data.db")) found.insert(name + " " + sha256_hex(must(read_file(file))));
    }
    return found;
}

}  // namespace quenro
