#include "app/client.h"

#include <utility>

#include <fmt/format.h>

#include "app/names.h"
#include "base/text.h"
#include "base/wakeup.h"
#include "net/address.h"

namespace quenro {
namespace {

// Room for any IP address with a zone and a port. The text is remembered and stored, and a client may have made it up.
constexpr size_t longest_client_address = 80;

// Each kind counts apart, and each client apart.
std::string try_key(std::string_view kind, const Headers& headers) {
    return fmt::format("{} {}", kind, client_address(headers));
}

}  // namespace

void vouch_for_forwarded_headers(const Settings& settings, Request& request) {
    const auto& peer = request.peer_address;
    if (is_loopback_address(peer) || (is_private_address(peer) && !settings.host_mode)) return;

    request.headers.remove("x-forwarded-host");
    request.headers.remove("x-forwarded-proto");
    request.headers.set("x-forwarded-for", peer);
}

std::string client_address(const Headers& headers) {
    const auto first = trim(before_any(headers.get_visible("x-forwarded-for").value_or("local"), ","));
    return std::string(first.substr(0, longest_client_address));
}

std::string_view requested_host(const Headers& headers) {
    return headers.get_visible("x-forwarded-host").value_or(headers.get_visible("host").value_or(""));
}

std::string requested_origin(const Headers& headers) {
    const bool is_secure = headers.get("x-forwarded-proto") == "https";
    return fmt::format("{}://{}", is_secure ? "https" : "http", ascii_lower(requested_host(headers)));
}

bool is_official_host(std::string_view host) {
    return equal_ignoring_ascii_case(host, split_first(hosted_service_url, "://")->after);
}

std::string external_base_url(const Headers& headers, const json::Value& body) {
    const auto base = body["base"].as_string().value_or("");
    if (!is_web_address(base)) return "";

    const auto host = before_any(split_first(base, "://")->after, "/");
    if (host.empty() || host != requested_host(headers)) return "";
    return std::string(before_any(base, "?#"));
}

bool too_many_tries(AppState& state, std::string_view kind, const Headers& headers, size_t most) {
    return !state.try_log.allows(try_key(kind, headers), most);
}

Checked<> count_try(AppState& state, std::string_view kind, const Headers& headers, size_t most) {
    if (too_many_tries(state, kind, headers, most))
        return error_reply(429, "Too many tries from here; try again later.");
    return {};
}

Task<Checked<CountedTry>> CountedTry::begin(AppState& state, std::string_view kind, const Headers& headers,
                                            size_t most) {
    constexpr auto longest_wait = std::chrono::seconds(5);
    constexpr auto look_again_after = std::chrono::milliseconds(20);

    auto key = try_key(kind, headers);
    const auto given_up_at = Clock::now() + longest_wait;
    while (true) {
        const auto admission = state.try_log.admit(key, most);
        if (admission == RateLimit::Admission::Admitted) co_return CountedTry(state, std::move(key));
        if (admission == RateLimit::Admission::Refused || Clock::now() >= given_up_at) break;
        if (co_await sleep_for(look_again_after, state.stopping.get_token()) == Woken::Stopped) break;
    }
    co_return std::unexpected(error_reply(429, "Too many tries from here; try again later."));
}

CountedTry::CountedTry(CountedTry&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), key_(std::move(other.key_)) {}

CountedTry::~CountedTry() {
    settle(RateLimit::Outcome::Failed);
}

void CountedTry::succeeded() {
    settle(RateLimit::Outcome::Succeeded);
}

void CountedTry::failed() {
    settle(RateLimit::Outcome::Failed);
}

void CountedTry::settle(RateLimit::Outcome outcome) {
    if (auto* state = std::exchange(state_, nullptr)) state->try_log.settle(key_, outcome);
}

}  // namespace quenro
