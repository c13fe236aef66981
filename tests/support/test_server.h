#pragma once

// The real program, serving a temporary data folder on loopback.
//
//     TestServer server;
//     const auto anna = server.account("anna");
//     server.expect({
//         {.name = "signed out", .request = put("/api/projects/a", site), .status = 401, .error = "Sign in first."},
//         {.name = "saved", .as = anna, .request = put("/api/projects/a", site), .has = json::Object{{"ok", true}}},
//     });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/descriptor.h"
#include "base/files.h"
#include "base/process.h"
#include "db/db.h"
#include "json/json.h"
#include "support/test_client.h"

namespace quenro {

// Requests with a body carry it as JSON.
TestRequest get(std::string target);
TestRequest del(std::string target);
TestRequest post(std::string target, const json::Value& body = json::Object{});
TestRequest put(std::string target, const json::Value& body);
TestRequest with_header(TestRequest request, std::string_view name, std::string value);
// As a proxy would pass it on for a client at `address`.
TestRequest from_client(std::string address, TestRequest request);
// As a browser sends it for a page of `origin`.
TestRequest from_page(std::string origin, TestRequest request);

// Null when the body isn't JSON.
json::Value json_of(const TestResponse& response);

// Whether `condition` comes true within a generous time, for what the server does in the background.
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

// A signed-in account. A default one is signed out.
struct Account {
    int64_t id = 0;
    std::string name;
    std::string token;
};

// A request and what its answer must be.
struct Exchange {
    std::string name;
    Account as{};
    TestRequest request;
    int status = 200;
    std::string error{};     // the JSON body's `error`
    json::Value has{};       // members that the JSON body has, among others
    std::string contains{};  // a text in the body
};

enum class Accounts { On, Off };

struct ServerSetup {
    std::map<std::string, std::string> environment{};
    // Variables that name a file, and the text to put in it.
    std::map<std::string, std::string> secret_files{};
    Accounts accounts = Accounts::On;
    // Whether a start waits for the checks that the server makes once it serves, such as writing missing sites again.
    bool waits_for_start_checks = true;
    // The most files that the server may open, if not the test's own limit.
    std::optional<int> open_files{};
};

class TestServer {
public:
    // Of the admin and of every account made here.
    static constexpr std::string_view password = "a test password";

    explicit TestServer(ServerSetup given = {});
    // Stops the server, which must end cleanly, and shows its log when the test has failed.
    ~TestServer();

    // Signs an account in, making it first when it is new.
    Account account(std::string_view name);
    Account admin() { return account("admin"); }

    TestResponse send(const TestRequest& request) const { return send_request(port_, request); }
    TestResponse send(const Account& account, TestRequest request) const;
    // The JSON answer of a request that has to succeed. Any status but 200 ends the test.
    json::Value call(const Account& account, TestRequest request) const;
    json::Value call(TestRequest request) const { return call({}, std::move(request)); }
    // Sends the requests in order.
    void expect(const std::vector<Exchange>& exchanges) const;

    uint16_t port() const { return port_; }
    std::string url() const;  // without a last "/"
    Path data_dir() const { return folder_.path() / "data"; }
    Path web_dir() const { return folder_.path() / "web"; }
    // All it has printed, on either stream.
    std::string log() const;
    int process_id() const { return process_->id(); }

    // Connections of the test's own to the server's files.
    std::unique_ptr<CoreDb> core_db() const;
    // With a core of its own, which it holds.
    std::shared_ptr<DesignerDb> designer_db(std::string_view name) const;

    // Ends the process with a signal and gives its exit status. `start` brings it back on the same port and data.
    int stop(int signal_number);
    void start();
    void restart();

    // For the next start.
    ServerSetup setup;

private:
    std::map<std::string, std::string> environment() const;

    TemporaryFolder folder_;
    Descriptor port_reservation_;
    uint16_t port_ = 0;
    std::optional<ChildProcess> process_;
};

// The statuses of POST requests that are all under way at once, and how many got each.
std::map<int, int> statuses_at_once(const TestServer& server, const std::vector<TestRequest>& requests);

// Makes every such write to a table fail, as a full disk would: `break_writes(db, "INSERT", "sessions")`.
// The failure's message is "broken".
void break_writes(Db& db, std::string_view statement_kind, std::string_view table);

// The path of the program under test.
Path program_path();

}  // namespace quenro
