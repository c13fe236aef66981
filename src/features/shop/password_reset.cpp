/*
 * Lets a customer who forgot their password set a new one through a mailed link.
 * `post_shop_forgot` stores a random token for the account and mails it in a link to a page of the
 * shop. That page sends the token back with the new password to `post_shop_reset`, which changes
 * the password and signs the customer in. The token is checked twice there, before the slow
 * hashing and again in the transaction that uses it.
 */
#include <fmt/core.h>

#include "app/known_browsers.h"
#include "app/limits.h"
#include "app/mail.h"
#include "app/names.h"
#include "app/passwords.h"
#include "app/request_body.h"
#include "app/sites.h"
#include "base/crypto.h"
#include "base/text.h"
#include "features/shop/customers.h"
#include "features/shop/shop.h"
#include "features/shop/shop_pages.h"
#include "net/url.h"

namespace quenro::shop {
namespace {

// {0} is the shop's name, and {1} the link.
struct ResetTexts {
    // Gets only the name when it is filled in, so a {1} here would throw.
    std::string_view subject;
    std::string_view body;
};

// The hour is only promised in these texts, here and in Chinese. Both must change if the time that
// a link lives does.
constexpr ResetTexts english_texts{
    .subject = "Set a new password - {0}",
    .body =
        "Hello,\n\n"
        "To set a new password for your account, open this link (good for an hour):\n{1}\n\n"
        "If you didn't ask for this, just ignore this mail.\n\n"
        "{0}\n",
};

constexpr ResetTexts chinese_texts{
    .subject = "{0}：设置新密码",
    .body =
        "您好：\n\n"
        "点下面的链接设置新密码（一小时内有效）：\n{1}\n\n"
        "如果不是您本人要求的，忽略这封邮件就好。\n\n"
        "{0}\n",
};

Mail reset_mail(const ShopSender& shop, std::string_view to, std::string_view link, Language language) {
    const auto& texts = language == Language::Chinese ? chinese_texts : english_texts;
    return {
        .to = std::string(to),
        .from_name = shop.name,
        .reply_to = shop.reply_to,
        .subject = fmt::format(fmt::runtime(texts.subject), shop.name),
        .body = fmt::format(fmt::runtime(texts.body), shop.name, link),
    };
}

Task<Reply> post_shop_forgot(AppState& state, const Request& request) {
    const auto site = CO_TRY(shop_site(request));
    if (!mail_enabled(state)) co_return error_reply(503, "This shop can't send mail yet: please ask the shop.");

    const auto body = visitor_body(request);
    // A space or a line break would let the sender put words, or a second link, before the token.
    const auto back = percent_encode_invisible(before_any(body["back"].as_string().value_or(""), "?#"));
    // `back` was cut at the first `?` or `#`, so "/shop?lang=en#cart" is "/shop" by now. The link
    // can therefore start its own query with `?` further down.
    if (!is_web_address(back)) co_return error_reply(400, "no page to come back to");

    // Whoever runs the page that the link leads to gets the account, and where an exported site lives we can't know.
    const auto db = site_db(state, site);
    const auto shop = CO_TRY(published_shop(state, *db, site));
    if (!shop) co_return error_reply(409, "This shop can't mail a link to set a new password: please ask the shop.");
    // Counted only at a shop that mails, so that made-up shops fill no table.
    CO_TRY(count_try(state, limits::shop_reset_mails, request.headers, site));
    const auto account = CO_TRY(shop_customer_by_email(*db, site, typed_email(body)));
    // An address without an account gets the same answer as one with it, so the form doesn't tell
    // who is a customer.
    if (!account) co_return ok_reply();

    const auto token = random_token();
    // Stored before the mail is sent: if this fails, no dead link goes out.
    CO_TRY(add_shop_reset(*db, token, account->customer.id));
    const auto link = fmt::format("{}?qel_reset={}", own_page(state, *shop, back), token);
    const auto language = mail_language(body["lang"].string_or());
    // Goes to the address stored with the account, not to the text that was typed.
    send_mail(state, reset_mail(shop_sender(state, site), account->customer.email, link, language));
    co_return ok_reply();
}

Checked<ShopCustomer> require_live_link(DesignerDb& db, std::string_view site, std::string_view token) {
    auto customer = TRY(shop_customer_by_reset(db, site, token));
    if (!customer) return error_reply(400, "That link has expired: ask for a new one.");
    return std::move(*customer);
}

// The link is looked at again here, so that it works once even for requests that come together.
Reply use_link(DesignerDb& db, std::string_view site, std::string_view token, std::string_view hash) {
    // The check, the new password and the token share one transaction. If the token can't be
    // stored, the password stays as it was and the customer can try again.
    return db.transaction([&]() -> Reply {
        const auto customer = TRY(require_live_link(db, site, token));
        TRY(set_customer_password(db, customer.id, hash));
        return issue_shop_token(db, customer);
    });
}

Task<Reply> post_shop_reset(AppState& state, const Request& request) {
    const auto& site = request.path_text("site");
    const auto body = visitor_body(request);
    const auto password = CO_TRY(new_site_password(body));
    const auto token = body["token"].string_or();
    const auto db = site_db(state, site);
    // Spares the hashing when the link is dead already, and gives the id for remembering the
    // browser.
    const auto customer = CO_TRY(require_live_link(*db, site, token));

    const auto hash = co_await make_password_hash(state, password);
    // Can still refuse, if the link was used or ran out during the hashing. The browser is
    // remembered only after it succeeds.
    auto reply = use_link(*db, site, token, hash);
    if (reply) {
        remember_browser_on_page(state, *reply, request.headers, shop_browser(site, customer.id),
                                 body["mark"].string_or());
    }
    co_return reply;
}

}  // namespace

// Both are open to visitors who aren't signed in: the first needs just an email, the second the
// token from the mail.
void add_password_reset_routes(Router& routes) {
    const auto visitors = routes.for_visitors();
    visitors.post("/api/shop/{site}/forgot", post_shop_forgot);
    visitors.post("/api/shop/{site}/reset", post_shop_reset);
}

}  // namespace quenro::shop
