#include "app/visitor_tokens.h"

#include "app/sites.h"

namespace quenro {

DbResult<> revoke_visitor_token(AppState& state, std::string_view likely_site, std::string_view token,
                                TokenDeleter delete_token) {
    if (token.empty()) return {};

    const auto owner = site_owner(state, likely_site);
    if (owner && TRY(delete_token(*designer_db(state, owner->name), token))) return {};

    // One designer's broken file mustn't keep the others' visitors from signing out.
    for (const auto& db : all_designer_dbs(state)) {
        if (db->check_open() && TRY(delete_token(*db, token))) break;
    }
    return {};
}

}  // namespace quenro
