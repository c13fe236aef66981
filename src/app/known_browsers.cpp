/*
 * Makes and checks the signed cookies by which an account recognises a browser. A cookie's value
 * is a random mark, a dot and an HMAC over the account and that mark, so checking one needs only
 * the server's key and no stored list of browsers. Both ways of remembering a browser first look
 * for a valid mark that it already has, and use a new one only without it.
 */
#include "app/known_browsers.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "base/crypto.h"
#include "base/text.h"
#include "json/reader.h"
#include "json/writer.h"

namespace quenro {
namespace {

constexpr int64_t cookie_seconds = int64_t{400} * 24 * 3600;
constexpr size_t mark_bytes = 16;

// One cookie for each account, so that a browser may be known to several.
std::string cookie_name(std::string_view account) {
    // Account names hold spaces, which a cookie name can't, so 16 hex digits of their hash stand
    // in.
    return "quenro_known_" + sha256_hex(account).substr(0, 16);
}

// Signs "designer 12", a line break and the mark, so that a mark signed for one account fails at
// another.
std::string signature(AppState& state, std::string_view account, std::string_view mark) {
    std::string text;
    hex_lower(hmac_sha1(state.try_log.browser_key(state), fmt::format("{}\n{}", account, mark)), text);
    return text;
}

std::string new_mark() {
    std::string mark;
    hex_lower(random_bytes(mark_bytes), mark);
    return mark;
}

// A mark and its signature, as the cookie holds them.
std::optional<std::string> checked_mark(AppState& state, std::string_view account, std::string_view signed_mark) {
    const auto parts = split_first(signed_mark, ".");
    // 16 random bytes make 32 hex digits, so a mark of another length fails before a signature is
    // computed.
    if (!parts || parts->before.size() != 2 * mark_bytes) return std::nullopt;
    if (!secrets_equal(parts->after, signature(state, account, parts->before))) return std::nullopt;
    return std::string(parts->before);
}

std::string signed_mark(AppState& state, const Headers& request_headers, const BrowserAccount& browser,
                        std::string_view carried) {
    // Keeping the old mark also keeps the browser's count of wrong passwords, which is filed under
    // the mark.
    const auto mark = known_browser(state, request_headers, browser.account, carried).value_or(new_mark());
    return fmt::format("{}.{}", mark, signature(state, browser.account, mark));
}

void set_cookie(Response& response, const Headers& request_headers, const BrowserAccount& browser,
                std::string_view signed_text) {
    // Browsers refuse a Secure cookie that arrives over plain HTTP, so the flag is set only when
    // the forwarding header says https.
    const bool secure = request_headers.get("x-forwarded-proto") == "https";
    response.headers.add("set-cookie", fmt::format("{}={}; HttpOnly; SameSite=Strict; Path={}; Max-Age={}{}",
                                                   cookie_name(browser.account), signed_text, browser.path,
                                                   cookie_seconds, secure ? "; Secure" : ""));
}

}  // namespace

BrowserAccount designer_browser(int64_t user_id) {
    return {.account = fmt::format("designer {}", user_id), .path = "/api/"};
}

BrowserAccount shop_browser(std::string_view site, int64_t customer_id) {
    return {.account = fmt::format("shop {} {}", site, customer_id), .path = fmt::format("/api/shop/{}/", site)};
}

BrowserAccount staff_browser(std::string_view site, int64_t staff_id) {
    return {.account = fmt::format("staff {} {}", site, staff_id), .path = fmt::format("/api/chat/{}/", site)};
}

std::optional<std::string> known_browser(AppState& state, const Headers& headers, std::string_view account,
                                         std::string_view carried) {
    if (const auto cookie = find_cookie(headers, cookie_name(account))) {
        // A cookie that fails the check isn't final: the carried mark still gets its turn.
        if (auto mark = checked_mark(state, account, *cookie)) return mark;
    }
    if (carried.empty()) return std::nullopt;
    return checked_mark(state, account, carried);
}

void remember_browser(AppState& state, Response& response, const Headers& request_headers,
                      const BrowserAccount& browser, std::string_view carried) {
    set_cookie(response, request_headers, browser, signed_mark(state, request_headers, browser, carried));
}

void remember_browser_on_page(AppState& state, Response& response, const Headers& request_headers,
                              const BrowserAccount& browser, std::string_view carried) {
    // Signed once for both uses: a second call would give a new browser one mark in its cookie and
    // another in the page.
    const auto signed_text = signed_mark(state, request_headers, browser, carried);
    set_cookie(response, request_headers, browser, signed_text);
    auto* text = std::get_if<std::string>(&response.body);
    // An answer that isn't text, or isn't a JSON object, keeps its body and gains only the cookie.
    if (!text) return;
    auto answer = json::parse(*text);
    if (!answer || !answer->as_object()) return;
    answer->set("mark", signed_text);
    *text = json::write(*answer);
}

}  // namespace quenro
