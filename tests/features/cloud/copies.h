/*
 * Describes servers that are copies of a given cloud and builds the requests that link them and
 * sign them in. A test starts a server from one of the setups, sends it a connect and turns the
 * answer into an account for its further calls. The self-hosted setup is the desktop one with a
 * setup code added, the same code that connect sends by default.
 */
#pragma once

// Real servers as the cloud and as its copies.

#include <string>
#include <string_view>

#include "base/text.h"
#include "db/settings.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro::cloud {

using json::Array;
using json::Object;

inline constexpr auto setup_code = "123456";

inline ServerSetup desktop_copy_of(std::string cloud_url) {
    return {.environment = {{"QUENRO_CLOUD", std::move(cloud_url)}}};
}

// The code reaches the server as a secret file, and its presence is all that differs from a
// desktop copy.
inline ServerSetup self_hosted_copy_of(std::string cloud_url) {
    auto setup = desktop_copy_of(std::move(cloud_url));
    setup.secret_files["QUENRO_CONNECT_CODE_FILE"] = setup_code;
    return setup;
}

inline TestRequest connect(std::string_view name = "anna", std::string_view code = setup_code) {
    return post("/api/cloud/connect", Object{{"name", name}, {"password", TestServer::password}, {"code", code}});
}

inline TestRequest with_password(std::string target, std::string_view password = TestServer::password) {
    return post(std::move(target), Object{{"password", password}});
}

// The account that a request has to sign in.
inline Account signed_in_by(const TestServer& server, const TestRequest& request) {
    const auto response = server.send(request);
    // Throwing with the server's own message ends the test at the failed sign-in, instead of at
    // some later call with an empty token.
    if (response.status != 200) throw std::runtime_error(response.body);
    const auto cookie = response.header("set-cookie");
    // From "quenro=abc; HttpOnly" the part before ";" is taken and then what follows the first
    // "=", giving "abc". The answer must have such a cookie, since the split is used unchecked.
    return {.name = json_of(response)["user"].string_or(),
            .token = std::string(split_first(before_any(cookie, ";"), "=")->after)};
}

// A shop with one item, whose stock the server reports under "goods/tea", the collection's id and
// the item's. Price and stock are text, as typed in an editor.
inline json::Value tea_shop(std::string_view price, std::string_view stock, const Object& more = {}) {
    const Array fields{Object{{"key", "name"}}, Object{{"key", "price"}, {"kind", "price"}},
                       Object{{"key", "left"}, {"kind", "stock"}}};
    const Object tea{{"id", "tea"}, {"name", "Tea"}, {"price", price}, {"left", stock}};
    auto site = small_site("Tea", "Hello", more);
    site.set("collections", Array{Object{{"id", "goods"}, {"fields", fields}, {"items", Array{tea}}}});
    return site;
}

}  // namespace quenro::cloud
