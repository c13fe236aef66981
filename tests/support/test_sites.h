#pragma once

// Projects for the tests of the real server.
//
//     const auto address = publish_site(server, anna, "menu", small_site("Menu"));  // "anna/menu"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "json/value.h"
#include "support/test_server.h"

namespace quenro {

// A document with one page that shows `text`. The members of `more` are added to it, or replace its own.
json::Value small_site(std::string_view name, std::string_view text = "Hello", const json::Object& more = {});

// A shop of one item, tea at 4.50 in the collection "goods", with `stock` of it, whose page shows `text`.
json::Value tea_shop(int64_t stock, std::string_view text = "Hello");
// A cart of one tea from that shop, ordered by `name`.
json::Object tea_order(std::string_view name = "Ben");
// A visitor's entry in a site's form "contact", of one field, `mark`: it is stored as `fields ->> '$[0][1]'`. It comes
// from the address `mark`, since one address may send only so many.
TestRequest contact_entry(std::string_view site, std::string_view mark);

// The texts of the column `t` of the rows that `sql` gives.
std::set<std::string> stored_texts(Db& db, std::string_view sql);

// Saves as the editor does, giving a document without a `forms_url` the one of this server.
void save_site(const TestServer& server, const Account& owner, std::string_view id,
               json::Value site = small_site("Menu"));

// Saves and publishes, and gives the site's address.
std::string publish_site(const TestServer& server, const Account& owner, std::string_view id,
                         json::Value site = small_site("Menu"));

}  // namespace quenro
