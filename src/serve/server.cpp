#include "serve/server.h"

#include <csignal>
#include <cstdlib>

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/access.h"
#include "app/client.h"
#include "app/data_folder.h"
#include "app/hosts/hosts.h"
#include "app/server_config.h"
#include "base/log.h"
#include "db/settings.h"
#include "db/users.h"
#include "features/accounts/removal.h"
#include "features/cloud/cloud.h"
#include "features/shop/checkout.h"
#include "net/address.h"
#include "net/http_server.h"
#include "net/static_files.h"
#include "serve/background.h"
#include "serve/data_folder_lock.h"
#include "serve/first_account.h"
#include "serve/front_door.h"
#include "serve/routes.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

sigset_t stop_signals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

// The soft limit on open files is often far below what the host allows; the databases that stay open take a share of
// whichever it is.
void open_files_up_to_the_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    (void)setrlimit(RLIMIT_NOFILE, &limit);
}

void prepare_process() {
    open_files_up_to_the_limit();
    // Every thread inherits the mask, so the signals wait for the main thread to ask for them.
    const auto signals = stop_signals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    (void)std::signal(SIGPIPE, SIG_IGN);

    // What the server writes is for its owner alone.
    umask(0077);
}

void wait_for_stop_signal() {
    const auto signals = stop_signals();
    int received = 0;
    sigwait(&signals, &received);
}

struct SignupWords {
    std::string_view who;
    std::string_view change;
};

constexpr SignupWords closed_signup{
    .who = "only the admin makes accounts",
    .change = "QUENRO_SIGNUP=open, or the admin's sign-up setting, opens sign-up",
};
constexpr SignupWords invited_signup{
    .who = "whoever has the invitation code can make an account",
    .change = "QUENRO_SIGNUP, or the admin's sign-up setting, changes that",
};
constexpr SignupWords open_signup{
    .who = "anyone who reaches this server can make an account",
    .change = "QUENRO_SIGNUP=off, or the admin's sign-up setting, closes sign-up",
};

// Who may make an account of their own, and how that is changed. Once the admin has chosen, the variable counts no
// more.
std::string signup_line(AppState& state) {
    // The banner only tells; the requests read the setting again.
    const auto signup = chosen_signup(state).value_or(state.settings.default_signup);
    const auto& words = signup.is_off() ? closed_signup : signup.needs_code() ? invited_signup : open_signup;
    const auto* when = has_users(state.core_db).value_or(true) ? "" : "once the first account is made, ";
    const bool admin_chose = shown_setting(state.core_db, "signup").has_value();
    const auto change =
        admin_chose ? "as the admin's sign-up setting says, which PUT /api/config changes" : words.change;
    return fmt::format("{}{} ({})", when, words.who, change);
}

void print_banner(AppState& state) {
    const auto& settings = state.settings;
    const auto nobody_edits = nobody_can_edit(settings);
    log_info("serving on http://{}/{}", settings.listen, nobody_edits ? "" : " (the editor is at /app)");
    log_info("data in {}", settings.data_dir.string());
    // The owner needs it to make the first account, wherever the copy runs.
    if (!settings.connect_code.empty()) log_info("the setup code is {}", settings.connect_code);
    if (nobody_edits) {
        log_info("{}", *nobody_edits);
    } else if (settings.accounts_off) {
        log_info(
            "accounts are off, so requests to this computer's own names act as the admin; see QUENRO_PASSWORD_FILE");
    } else {
        log_info("{}", signup_line(state));
    }
}

// How long a stop lets the requests under way finish and answer. A large save takes a few seconds.
constexpr auto answer_grace = 10s;

bool tasks_end_within(AppState& state, Duration limit) {
    const auto deadline = Clock::now() + limit;
    return state.slow_work.wait_for_tasks(limit) && state.workers.wait_for_tasks(deadline - Clock::now());
}

// Mails and payments under way get a moment to finish. Then they are failed, and get to undo what they began.
void end_tasks(AppState& state) {
    state.stopping.request_stop();
    if (tasks_end_within(state, 1s)) return;
    state.http_client.stop();
    state.smtp_client.stop();
    if (tasks_end_within(state, 5s)) return;

    // All that is stored is made to survive a crash, so leaving now loses nothing that was acknowledged.
    log_failure("couldn't finish all work before stopping");
    std::quick_exit(0);
}

}  // namespace

Result<void> run_server(Settings settings, const std::function<void(AppState&)>& on_ready) {
    prepare_process();
    TRY(in_context("couldn't make the data folder " + settings.data_dir.string(),
                   make_folder(settings.data_dir, Readers::OwnerOnly)));
    const auto folder_lock = TRY(DataFolderLock::take(settings.data_dir));

    FeatureStates features(settings);
    AppState state(std::move(settings));
    TRY(in_context("couldn't open the database", state.core_db.check_open()));
    state.designers.set_stop(state.stopping.get_token());
    // Until a designer's database is first opened, its card orders of the last run may still be starting.
    state.designers.set_first_opening(
        [](std::string_view /*name*/, DesignerDb& db) { shop::undo_interrupted_orders(db); });
    cloud::undo_unfinished_link(state);
    TRY(in_context("couldn't make the admin account", prepare_admin_account(state)));
    accounts::finish_removals(state);
    load_domains(state);

    const FrontDoor door(state, build_routes(state, features));
    // A household's devices share one IPv6 network, which is host mode's own.
    if (state.settings.host_mode) count_own_networks_by_address(own_ipv6_addresses());
    const auto spool_folder = state.settings.data_dir / temporary_dir_name;
    TRY(in_context("couldn't make the folder " + spool_folder.string(), make_folder(spool_folder, Readers::OwnerOnly)));
    // Within the clients' share of the open files; the served files' share is kept by the cache of open pages.
    keep_served_files_open(state.open_files.served_files);
    const ServerOptions options{
        .connection_limit = state.open_files.client_connections,
        .spooled_body_limit = state.open_files.spooled_bodies,
        .spool_folder = spool_folder,
        .stop_grace = answer_grace,
        .speaks_for_many = [&state](std::string_view peer) { return is_our_proxy(state.settings, peer); },
        .refuse_head = [&door](const Request& head) { return door.refuse_head(head); },
    };
    auto listening =
        HttpServer::listen(state.settings.listen, [&door](Request& request) { return door.admit(request); }, options);
    if (!listening) {
        return fail(fmt::format("couldn't listen on {}: {}; {}", state.settings.listen, listening.error().message,
                                state.settings.listen_advice));
    }
    const auto server = std::move(*listening);
    print_banner(state);
    start_background_tasks(state);
    if (on_ready) on_ready(state);

    wait_for_stop_signal();
    server->stop();
    end_tasks(state);
    return {};
}

}  // namespace quenro
