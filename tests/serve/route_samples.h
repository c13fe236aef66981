/*
 * Holds a compile-time table that pairs a route's method and path pattern with the kind of caller
 * it admits and with the query and body to send. Nothing here substitutes anything: whoever walks
 * the table has to fill the braces in the path and put real values for the $ words before sending.
 * The rows lean on the data that Victim in victim.cpp makes, such as the goods table with its item
 * tea, the first order and the two chat members, so a change on either side has to be matched on
 * the other.
 */
#pragma once

// A well-formed request for every route of the server. A new route fails the tests until it has a row here.

#include <string_view>

namespace quenro {

// Names the least that a caller must be for the route to serve it. It speaks of who calls, not of
// whether the values in the body are right: POST /api/login is for Anyone although the password in
// its row is wrong.
enum class Access {
    // Needs no account. Such a row may still name a site, as GET /api/shop/{site}/info does, or
    // carry a key in the query, as GET /api/order/{site}/track does with k.
    Anyone,
    // The method doesn't decide this kind: GET /api/search/{site} has it, and so have chat routes
    // that read with $chat, such as GET /api/chat/{site}/people.
    Visitor,   // anyone, and it may leave something new with the site that it names
    // A site id in the body doesn't by itself make a row an Owner one. POST /api/sync names $site
    // there and stays here: any account may call it, yet that gives it no right to a site of
    // somebody else.
    Designer,  // any account, about its own things
    // The site may be in the path, as {id} under /api/projects and {site} elsewhere, or in the
    // body alone, as with POST /api/publish and POST /api/domains. Aiming a row at a site
    // therefore means filling both places.
    Owner,     // of the site that it names
    // The {id} in the paths of these rows, such as DELETE /api/users/{id}, is an account and not a
    // site.
    Admin,
};

// In `query` and `body`, "$site" and "$address" stand for the site aimed at, and "$chat" and "$customer" for the
// tokens that any of its visitors can get. Numbers name the first row of their kind, which is the victim's.
struct RouteSample {
    // The method, one space and the path pattern, such as "GET /api/forms/{site}". The views point
    // at string literals, which last as long as the program, so a filled-in path needs a string of
    // its own.
    std::string_view route;
    // A row that left this out would still compile and get the enum's first value, Anyone, so each
    // row states it.
    Access access;
    // Without the leading question mark, and with & between values, as in "w=1&h=1&note=a". Rows
    // are filled by position, so one with a body and no query has to pass "" here, or its body
    // would land in the query.
    std::string_view query{};
    // JSON in the rows that have one, except for POST /api/form/{site}/{form}, whose body is
    // URL-encoded as a browser's form is, with %40 for the @. The content type has to follow that
    // difference, as it does in Victim's own form request.
    std::string_view body{};
};

// One page whose root names a key in nodes, here a, which is a text. publish and forms_url point
// at the victim's address and form, so a PUT of this document reaches for both along with the
// content. Its name and text differ from those that Victim saves, so if it were written over the
// victim's site, the rows would show it.
inline constexpr std::string_view sample_document = R"({
    "name": "Stolen", "publish": "$address", "forms_url": "http://localhost/api/form/$site", "langs": ["fa"],
    "pages": [{"path": "/a", "page": {"root": "a", "nodes": {"a": {"kind": "text", "text": "Mine"}}}}]})";

// clang-format off
inline constexpr RouteSample route_samples[] = {
    {"GET /api/status", Access::Anyone},
    {"GET /api/config", Access::Admin},
    {"PUT /api/config", Access::Admin, "", R"({"home": "$address", "signup": "code", "signup_code": "a", "max_projects": {"1": 3}})"},
    {"GET /api/domains", Access::Designer},
    {"POST /api/domains", Access::Owner, "", R"({"domain": "stolen.example", "site": "$address"})"},
    {"DELETE /api/domains/{domain}", Access::Designer},
    {"GET /", Access::Anyone, "reset=a"},
    {"GET /sitemap.xml", Access::Anyone},
    {"GET /download/{file}", Access::Anyone},
    {"POST /api/host/stop", Access::Admin},

    {"POST /api/login", Access::Anyone, "", R"({"name": "vera", "password": "a wrong guess"})"},
    {"POST /api/logout", Access::Anyone},
    {"POST /api/signup", Access::Anyone, "", R"({"name": "Vera", "email": "a@b.example", "password": "a wrong guess"})"},
    {"POST /api/activate", Access::Anyone, "", R"({"token": "a", "password": "a wrong guess"})"},
    {"POST /api/forgot", Access::Anyone, "", R"({"who": "vera", "base": "http://localhost/app"})"},
    {"POST /api/reset", Access::Anyone, "", R"({"token": "a", "password": "a wrong guess"})"},
    {"GET /api/me", Access::Designer},
    {"PUT /api/me", Access::Designer, "", R"({"notify": "a@b.example", "stripe": "sk_test_a", "password": "", "old": "a"})"},
    {"DELETE /api/me", Access::Designer, "", R"({"password": "a wrong guess"})"},
    {"POST /api/me/test", Access::Designer},
    {"GET /api/users", Access::Admin},
    {"POST /api/users", Access::Admin, "", R"({"name": "newcomer", "password": "a wrong guess", "admin": true})"},
    {"DELETE /api/users/{id}", Access::Admin},
    {"POST /api/users/{id}/password", Access::Admin, "", R"({"password": "a wrong guess"})"},
    {"POST /api/users/{id}/reset-link", Access::Admin, "", R"({"base": "http://localhost/app"})"},

    {"GET /api/projects", Access::Designer},
    {"GET /api/projects/{id}", Access::Owner},
    {"PUT /api/projects/{id}", Access::Owner, "", sample_document},
    {"DELETE /api/projects/{id}", Access::Owner},
    {"GET /api/projects/{id}/versions", Access::Owner},
    {"GET /api/projects/{id}/versions/{v}", Access::Owner},
    {"GET /api/projects/{id}/examples", Access::Owner},
    {"GET /api/projects/{id}/tables", Access::Owner},
    {"PUT /api/projects/{id}/tables", Access::Owner, "", R"({"currency": "eur", "assets": {"item-a.png": "data:image/png,a"},
        "collections": [{"id": "goods", "fields": [{"key": "a", "kind": "stock"}], "items": [{"id": "tea", "a": "1"}]}]})"},
    {"POST /api/publish", Access::Owner, "", R"({"project": "$site"})"},
    {"POST /api/projects/{id}/address", Access::Owner, "", R"({"slug": "moved"})"},
    {"DELETE /api/projects/{id}/publish", Access::Owner},

    {"POST /api/form/{site}/{form}", Access::Visitor, "", "name=Eve&email=eve%40example.com"},
    {"GET /api/forms/{site}", Access::Owner},
    {"DELETE /api/forms/{site}/{id}", Access::Owner},
    {"GET /api/inbox", Access::Designer},
    {"POST /api/inbox/{site}/seen", Access::Owner, "", R"({"what": "orders"})"},
    {"GET /api/social/{site}", Access::Anyone},
    {"POST /api/social/{site}/like/{i}", Access::Visitor},
    {"POST /api/social/{site}/note", Access::Visitor, "", R"({"name": "Eve", "text": "Hello"})"},
    {"DELETE /api/social/{site}/note/{k}", Access::Owner},
    {"GET /api/search/{site}", Access::Visitor, "q=tea&c=goods"},
    {"POST /api/hit/{site}", Access::Visitor, "", R"({"k": "view", "l": "/"})"},
    {"GET /api/stats/{site}", Access::Owner, "days=7"},
    {"GET /api/qr", Access::Designer, "text=a"},

    {"GET /api/projects/{id}/shop", Access::Owner},
    {"PUT /api/projects/{id}/shop", Access::Owner, "", R"({"taxes": [{"name": "VAT", "rate": 5}], "fee": "2", "min": 1})"},
    {"GET /api/shop/{site}/info", Access::Anyone},
    {"GET /api/shop/{site}/stock", Access::Anyone},
    {"POST /api/order/{site}", Access::Visitor, "", R"({"name": "Eve", "email": "eve@example.com", "how": "pickup",
        "back": "http://localhost/", "items": [{"c": "goods", "i": "tea", "q": 1, "o": [["size", "L"]]}]})"},
    {"GET /api/order/{site}/paid", Access::Anyone, "o=1&s=cs_guessed"},
    {"GET /api/order/{site}/track", Access::Anyone, "o=1&k=guessed"},
    {"GET /api/orders/{site}", Access::Owner},
    {"POST /api/orders/{site}/{id}", Access::Owner, "", R"({"status": "cancelled", "stage": "ready", "note": "a"})"},

    {"POST /api/shop/{site}/join", Access::Visitor, "", R"({"email": "buyer@example.com", "name": "Eve", "password": "a wrong guess"})"},
    {"POST /api/shop/{site}/login", Access::Anyone, "", R"({"email": "buyer@example.com", "password": "a wrong guess"})"},
    {"POST /api/shop/{site}/logout", Access::Visitor, "", R"({"t": "$customer"})"},
    {"GET /api/shop/{site}/me", Access::Visitor, "t=$customer"},
    {"POST /api/shop/{site}/forgot", Access::Visitor, "", R"({"email": "buyer@example.com", "back": "http://localhost/"})"},
    {"POST /api/shop/{site}/reset", Access::Visitor, "", R"({"token": "$customer", "password": "a wrong guess"})"},
    {"POST /api/shop/{site}/delete", Access::Visitor, "", R"({"t": "$customer", "password": "a test password"})"},
    {"GET /api/projects/{id}/customers", Access::Owner},
    {"DELETE /api/projects/{id}/customers/{cid}", Access::Owner},
    {"GET /api/stripe", Access::Designer},
    {"POST /api/stripe/connect", Access::Designer, "", R"({"country": "ca", "base": "http://localhost/app"})"},
    {"GET /api/stripe/again", Access::Designer},
    {"POST /api/stripe/disconnect", Access::Designer},

    // The victim's chat has the owner, 1, and a visitor, 2.
    {"GET /api/chat/{site}/info", Access::Anyone},
    {"POST /api/chat/{site}/join", Access::Visitor, "", R"({"name": "vera", "staff": false, "password": "a wrong guess", "ct": ""})"},
    {"POST /api/chat/{site}/leave", Access::Visitor, "", R"({"t": "$chat"})"},
    {"POST /api/chat/{site}/away", Access::Visitor, "", R"({"t": "$chat", "away": true})"},
    {"GET /api/chat/{site}/people", Access::Visitor, "t=$chat"},
    {"GET /api/chat/{site}/msgs", Access::Visitor, "t=$chat&with=2"},
    {"POST /api/chat/{site}/send", Access::Visitor, "", R"({"t": "$chat", "to": 1, "text": "a", "pic": "data:image/png;base64,AAAA"})"},
    {"GET /api/chat/{site}/pic/{name}", Access::Anyone},
    {"GET /api/chat/{site}/wait", Access::Visitor, "t=$chat&after=0"},
    {"POST /api/chat/{site}/signal", Access::Visitor, "", R"({"t": "$chat", "to": 1, "k": "ice", "data": {}})"},
    {"GET /api/chat/{site}/ice", Access::Visitor, "t=$chat"},
    {"GET /api/projects/{id}/chat", Access::Owner},
    {"PUT /api/projects/{id}/chat", Access::Owner, "", R"({"on": false})"},
    {"POST /api/projects/{id}/staff", Access::Owner, "", R"({"name": "Eve", "password": "a wrong guess"})"},
    {"POST /api/projects/{id}/staff/{sid}", Access::Owner, "", R"({"password": "a wrong guess"})"},
    {"DELETE /api/projects/{id}/staff/{sid}", Access::Owner},

    {"POST /api/generate", Access::Designer, "", R"({"prompt": "A tea house by the sea"})"},
    {"POST /api/vision", Access::Designer, "w=1&h=1&note=a"},
    {"POST /api/edit", Access::Designer, "", R"({"instruction": "Bolder", "part": [{"id": "a"}]})"},
    {"POST /api/translate", Access::Designer, "", R"({"lang": "fa", "texts": [{"id": "a", "text": "Tea"}]})"},

    {"GET /start", Access::Anyone},
    {"POST /api/desktop/mode", Access::Anyone, "", R"({"mode": "online"})"},
    {"GET /connect", Access::Anyone},
    {"POST /api/cloud/connect", Access::Anyone, "", R"({"name": "vera", "password": "a wrong guess", "code": ""})"},
    {"POST /api/cloud/fresh", Access::Anyone, "", R"({"name": "vera", "password": "a wrong guess", "code": ""})"},
    {"POST /api/cloud/verify", Access::Anyone, "", R"({"password": "a wrong guess"})"},
    {"POST /api/cloud/check", Access::Anyone},
    {"POST /api/cloud/push", Access::Designer, "", R"({"password": "a wrong guess"})"},
    {"POST /api/cloud/pull", Access::Designer, "", R"({"password": "a wrong guess"})"},
    {"GET /api/export", Access::Designer},
    {"GET /api/sync", Access::Designer},
    {"POST /api/sync", Access::Designer, "", R"({"settings": {"chat:$site": "off"},
        "projects": [{"id": "$site", "name": "Stolen", "body": "{\"pages\": [], \"publish\": \"$address\"}"}]})"},
};
// clang-format on

}  // namespace quenro
