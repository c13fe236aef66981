#include "app/visitor_tokens.h"

#include "app/sites.h"

namespace quenro {

DbResult<> revoke_visitor_token(AppState& state, std::string_view site, std::string_view token,
                                TokenDeleter delete_token) {
    if (token.empty()) return {};
    // Only where the site is, so that an unknown token costs one look, and another designer's sign-ins stay.
    if (const auto db = TRY(owned_site_db(state, site))) TRY(delete_token(*db, token));
    return {};
}

}  // namespace quenro
