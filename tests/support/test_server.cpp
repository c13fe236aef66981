/*
 * Runs the program as a child process on a reserved loopback port, with its data, web files,
 * secrets and log in one scratch folder, and drives it over HTTP. A start counts as done when the
 * expected lines appear in the log. Accounts and their sessions are written straight into the
 * database, so tests need no sign-in request. `setup` is read at each `start`, so a change to it
 * takes effect with the next one.
 */
#include "support/test_server.h"

#include <csignal>
#include <iostream>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/clock.h"
#include "base/crypto.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;

TestRequest json_request(std::string method, std::string target, const json::Value& body) {
    return {.method = std::move(method),
            .target = std::move(target),
            .headers = {{"content-type", "application/json"}},
            .body = json::write(body)};
}

// Bound but not listening, the socket keeps other tests off the port while the server may still take it.
uint16_t reserve_port(const Descriptor& socket) {
    const int yes = 1;
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* general = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    // The port is left 0, so `bind` picks a free one and `getsockname` writes it into `address`.
    // Linux lets two sockets share a port when both set SO_REUSEADDR and neither listens, so this
    // one must be set up before `bind` and must never listen.
    if (setsockopt(socket.number(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
        bind(socket.number(), general, size) != 0 || getsockname(socket.number(), general, &size) != 0) {
        throw std::runtime_error("couldn't reserve a port");
    }
    return ntohs(address.sin_port);
}

}  // namespace

TestRequest get(std::string target) {
    return {.target = std::move(target)};
}
TestRequest del(std::string target) {
    return {.method = "DELETE", .target = std::move(target)};
}
TestRequest post(std::string target, const json::Value& body) {
    return json_request("POST", std::move(target), body);
}
TestRequest put(std::string target, const json::Value& body) {
    return json_request("PUT", std::move(target), body);
}

TestRequest with_header(TestRequest request, std::string_view name, std::string value) {
    request.headers.set(name, std::move(value));
    return request;
}

TestRequest from_client(std::string address, TestRequest request) {
    return with_header(std::move(request), "x-forwarded-for", std::move(address));
}

TestRequest from_page(std::string origin, TestRequest request) {
    return with_header(std::move(request), "origin", std::move(origin));
}

json::Value json_of(const TestResponse& response) {
    return json::parse(response.body).value_or(nullptr);
}

bool eventually(const std::function<bool()>& condition) {
    // The condition is tried about every 5 ms for up to 60 s. The deadline is looked at only
    // between tries, so a condition that blocks holds up the wait.
    for (const auto deadline = Clock::now() + 60s; Clock::now() < deadline; std::this_thread::sleep_for(5ms)) {
        if (condition()) return true;
    }
    return false;
}

std::map<int, int> statuses_at_once(const TestServer& server, const std::vector<TestRequest>& requests) {
    std::vector<TestClient> clients;
    // Every request is written on its own connection before the first answer is read, or they
    // would run one after another. Answers of 200, 200 and 409 give {200: 2, 409: 1}; a connection
    // that ends without an answer counts under 0.
    for (const auto& request : requests) clients.emplace_back(server.port()).start(request);
    std::map<int, int> statuses;
    for (auto& client : clients) ++statuses[client.read_response("POST").status];
    return statuses;
}

// The members are set up in the order of their declaration: the port comes from the reservation,
// which stays open as long as the server object lives.
TestServer::TestServer(ServerSetup given)
    : setup(std::move(given)),
      folder_(scratch_folder()),
      port_reservation_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
      port_(reserve_port(port_reservation_)) {
    must(write_file(web_dir() / "index.html", "the front end's index"));
    must(write_file(web_dir() / "admin.html", "the editor"));
    start();
}

TestServer::~TestServer() {
    // A test that called `stop` itself left `process_` empty, and its exit status isn't judged
    // here.
    if (process_) EXPECT_EQ(stop(SIGTERM), 0) << "the server didn't end cleanly";
    // An exception that is still unwinding hasn't been recorded as a failure yet, so it is asked
    // for separately.
    if (testing::Test::HasFailure() || std::uncaught_exceptions() > 0) std::cerr << "The server's log:\n" << log();
}

std::map<std::string, std::string> TestServer::environment() const {
    auto variables = setup.environment;
    // `emplace` keeps a value that is already there, so `setup.environment` can override each of
    // these defaults. The secret files further down are assigned and win over it.
    variables.emplace("QUENRO_DATA", data_dir());
    variables.emplace("QUENRO_LISTEN", fmt::format("127.0.0.1:{}", port_));
    // A developer's own key must never reach a test.
    variables.emplace("HOME", folder_.path());
    variables.emplace("ANTHROPIC_API_KEY", "");
    variables.emplace("QUENRO_KEY_FILE", "");

    auto secrets = setup.secret_files;
    if (setup.accounts == Accounts::On) secrets.emplace("QUENRO_PASSWORD_FILE", password);
    for (const auto& [variable, text] : secrets) {
        must(write_file(folder_.path() / variable, text + "\n"));
        variables[variable] = folder_.path() / variable;
    }
    return variables;
}

void TestServer::start() {
    // Only text after this point counts, so a "serving on" from before a restart isn't taken for
    // the new process's.
    const auto logged_before = log().size();
    std::vector<std::string> words{program_path(), "serve", "0", web_dir()};
    if (setup.open_files) {
        // After `-c` and its script, `sh` takes the next word as `$0` and the rest as `$@`: with
        // 64 it runs `ulimit -n 64`, then the program. `exec` keeps the process id, so signals
        // reach the program and not a shell.
        words.insert(words.begin(),
                     {"/bin/sh", "-c", R"(ulimit -n "$0" && exec "$@")", std::to_string(*setup.open_files)});
    }
    process_ = must(ChildProcess::start(
        {.words = std::move(words), .environment = environment(), .output = folder_.path() / "log"}));

    const auto has_logged = [&](std::string_view line) { return log().find(line, logged_before) != std::string::npos; };
    const auto is_serving = [&] {
        return has_logged("serving on") &&
               (!setup.waits_for_start_checks || has_logged("the checks after the start are done"));
    };
    // An exit ends the wait early, and the second check tells it from a start that worked.
    if (eventually([&] { return is_serving() || process_->exit_status(); }) && is_serving()) return;
    stop(SIGKILL);
    throw std::runtime_error("the server didn't start:\n" + log());
}

int TestServer::stop(int signal_number) {
    process_->send_signal(signal_number);
    // Needs a running process. `process_` is empty afterwards, so `process_id` must not be called
    // until the next `start`.
    return std::exchange(process_, std::nullopt)->wait();
}

void TestServer::restart() {
    EXPECT_EQ(stop(SIGTERM), 0);
    start();
}

Account TestServer::account(std::string_view name) {
    // Hashed once for the whole test program, as all accounts share the password.
    static const auto hash = hash_password(password);
    const auto db = core_db();
    const auto known = must(user_by_name(*db, name));
    // A name that is already known keeps its id and gets a further session with a new token.
    Account account{.id = known ? known->user.id : must(create_user(*db, name, hash, Role::Designer)),
                    .name = std::string(name),
                    .token = random_token()};
    must(insert_session(*db, account.token, account.id));
    return account;
}

TestResponse TestServer::send(const Account& account, TestRequest request) const {
    // A default account has no token, so its request goes out without the cookie.
    if (!account.token.empty()) request.headers.set("cookie", "quenro=" + account.token);
    return send(request);
}

json::Value TestServer::call(const Account& account, TestRequest request) const {
    // Put together before the request is moved away, for the message below.
    const auto asked = request.method + " " + request.target;
    const auto response = send(account, std::move(request));
    if (response.status != 200)
        throw std::runtime_error(fmt::format("{}: {} {}", asked, response.status, response.body));
    return json_of(response);
}

void TestServer::expect(const std::vector<Exchange>& exchanges) const {
    for (const auto& exchange : exchanges) {
        const auto response = send(exchange.as, exchange.request);
        const auto body = json_of(response);
        // Names the exchange in each failure below. The checks don't end the test, so the
        // exchanges after a failed one are still sent.
        SCOPED_TRACE(exchange.name + ", answered " + response.body.substr(0, 500));

        EXPECT_EQ(response.status, exchange.status);
        // Every text contains the empty one, so this passes when `contains` isn't given.
        EXPECT_THAT(response.body, testing::HasSubstr(exchange.contains));
        if (!exchange.error.empty()) EXPECT_EQ(body["error"], exchange.error);
        for (const auto& [key, value] : exchange.has.members()) {
            EXPECT_TRUE(body.contains(key)) << key;
            EXPECT_EQ(body[key], value) << key;
        }
    }
}

std::string TestServer::url() const {
    return fmt::format("http://127.0.0.1:{}", port_);
}

std::string TestServer::log() const {
    // Before the first start there is no file, which reads as an empty log.
    return read_file(folder_.path() / "log").value_or("");
}

std::unique_ptr<CoreDb> TestServer::core_db() const {
    return std::make_unique<CoreDb>(data_dir() / "quenro.db");
}

// The pointer returned leads to `designer` but shares ownership of the whole pair, so the core
// connection lives as long as a caller holds it. `core` is declared first because `designer` is
// built from it and must be destroyed before it.
std::shared_ptr<DesignerDb> TestServer::designer_db(std::string_view name) const {
    struct WithCore {
        WithCore(const Path& core_file, const Path& file) : core(core_file), designer(file, core) {}
        CoreDb core;
        DesignerDb designer;
    };
    const auto folder = data_dir() / "designers" / name;
    must(make_folder(folder));
    auto both = std::make_shared<WithCore>(data_dir() / "quenro.db", folder / "data.db");
    return {both, &both->designer};
}

// The trigger is stored in the database file, so it also stops writes made through the server's
// connections. A second call with the same kind and table fails, since the trigger's name is
// taken.
void break_writes(Db& db, std::string_view statement_kind, std::string_view table) {
    must(db.execute(
        fmt::format("CREATE TRIGGER break_{0}_{1} BEFORE {0} ON {1} BEGIN SELECT RAISE(ABORT, 'broken'); END",
                    statement_kind, table)));
}

// The program has to lie in the same folder as the running test binary, under the name "quenro".
Path program_path() {
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename("quenro");
}

}  // namespace quenro
