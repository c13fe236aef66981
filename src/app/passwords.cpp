/*
 * Hands password hashing and checking to the state's hashing pool, and holds the rule for new site
 * passwords and the pause after a wrong guess.
 */
#include "app/passwords.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/wakeup.h"

namespace quenro {

// The work holds a view of the password, and in `check_password` a reference to the hash, so the
// caller keeps both alive until the task is done.
Task<std::string> make_password_hash(AppState& state, std::string_view password) {
    return run_on(state.hashing, [password] { return hash_password(password); });
}

Task<bool> check_password(AppState& state, std::string_view password, const std::string& stored_hash) {
    return run_on(state.hashing, [password, &stored_hash] { return verify_password(password, stored_hash); });
}

Task<bool> check_password_of_nobody(AppState& state, std::string_view password) {
    return run_on(state.hashing, [password] {
        // Made once; calls that come meanwhile wait for it.
        static const std::string nobodys_hash = hash_password(random_token());
        verify_password(password, nobodys_hash);
        return false;
    });
}

Checked<std::string> new_site_password(const json::Value& body) {
    constexpr size_t fewest_chars = 6;
    auto password = body["password"].string_or();
    // Counts characters, not bytes.
    if (count_chars(password) < fewest_chars) return error_reply(400, "A password of 6 characters or more, please.");
    return password;
}

Task<> pause_after_wrong_guess(AppState& state) {
    co_await sleep_for(std::chrono::seconds(1), state.stopping.get_token());
}

}  // namespace quenro
