/*
 * Runs the HTTP client against scripted local services and checks both what reaches a service and
 * what the caller gets back. The fixture's `send` starts the call on a pool of one thread and
 * blocks until its result is there. Most tests queue answers first, since requests take them in
 * order, then look at the requests that the service recorded. Success is unwrapped with `must`,
 * and `error_of` gives the message of a failure. The certificate test brings a TLS server of its
 * own.
 */
#include "net/http_client.h"

#include <array>
#include <cstdlib>
#include <future>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <openssl/ssl.h>

#include "base/text.h"
#include "net/broken_pipes.h"
#include "support/fake_service.h"
#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using Ending = FakeAnswer::Ending;

class HttpClientTest : public testing::Test {
protected:
    Result<ClientResponse, ClientError> send(ClientRequest request) {
        // A request without a URL goes to the fixture's service, so a test gives an address only
        // where the address matters.
        if (request.url.empty()) request.url = service.url();
        return sync_wait(pool, client.send(std::move(request)));
    }

    // Keep the returned future: one from `std::async` blocks in its destructor until the call is
    // over, so dropping it would make this a plain `send`.
    auto send_meanwhile(ClientRequest request) {
        return std::async(std::launch::async, [this, request = std::move(request)] { return send(request); });
    }

    static FakeAnswer redirect(int status, std::string location) {
        return {.status = status, .headers = {{"location", std::move(location)}}};
    }

    // Members are destroyed from the last to the first, so the service still stands while the pool
    // and then the client go down.
    FakeService service;
    HttpClient client;
    ThreadPool pool{"test", 1};
};

TEST_F(HttpClientTest, SendsTheRequestAndKeepsTheWholeAnswer) {
    // 402 is an answer like any other: an error status doesn't turn the result into a
    // `ClientError`. The two cookie fields differ in case but must both survive under one name, in
    // their order.
    service.queue({.status = 402, .headers = {{"Set-Cookie", "a=1"}, {"set-cookie", "b=2"}}, .body = "no"});
    // The body has 2,000,002 bytes. Code that took its length up to the first NUL would lose the
    // last two.
    const auto body = std::string(2'000'000, 'a') + '\0' + "b";
    const auto answer =
        must(send({.method = "PUT", .url = service.url() + "/a b?c=d", .headers = {{"x-key", "k"}}, .body = body}));
    EXPECT_EQ(answer.status, 402);
    EXPECT_THAT(answer.headers.get_all("set-cookie"), ElementsAre("a=1", "b=2"));
    EXPECT_EQ(answer.body, "no");

    const auto request = service.requests().at(0);
    // The space is sent as `%20`, and the `?` belongs to neither the path nor the query, hence
    // `bc=d` in the joined text.
    EXPECT_EQ(request.method + request.path + request.query, "PUT/a%20bc=d");
    EXPECT_EQ(request.headers.get("x-key"), "k");
    EXPECT_FALSE(request.headers.contains("content-type"));
    // Compared within EXPECT_TRUE, so that a failure doesn't print two megabytes.
    EXPECT_TRUE(request.body == body);
}

TEST_F(HttpClientTest, StreamsOnlyASuccessfulBody) {
    std::string streamed;
    // Asks for more until the text collected so far ends in "end". It looks at the whole text and
    // not at the piece, since a piece may be cut anywhere.
    const auto until_end = [&](std::string_view piece) {
        streamed += piece;
        return streamed.ends_with("end") ? Streaming::Enough : Streaming::Continue;
    };

    // The body of a 529 lands in the answer and bypasses the callback. Otherwise `streamed` would
    // begin with "overloaded" in the check further down.
    service.queue({.status = 529, .body = "overloaded"});
    EXPECT_EQ(must(send({.on_body = until_end})).body, "overloaded");

    // After the third piece the service hangs, so this call returns only because the callback says
    // `Enough`.
    service.queue({.pieces = {"one ", "two ", "end"}, .ending = Ending::Hang});
    EXPECT_EQ(must(send({.on_body = until_end})).body, "");
    EXPECT_EQ(streamed, "one two end");

    service.queue({.body = "a"});
    // An exception from the callback comes out of `send` as it is, and isn't turned into a
    // `ClientError`.
    EXPECT_THROW((void)send({.on_body = [](std::string_view) -> Streaming { throw std::range_error("on purpose"); }}),
                 std::range_error);
}

TEST_F(HttpClientTest, AFailureTellsWhetherAnAnswerHadBegun) {
    const struct {
        std::string_view name;
        FakeAnswer answer;
        ClientRequest request;
        // The status that the error must carry: 0 if the call failed before an answer began,
        // otherwise the one that had arrived. Six bytes against a limit of five, for example, fail
        // with 200.
        int status;
    } cases[] = {
        {"silence", {.ending = Ending::Hang}, {.time_limit = 200ms}, 0},
        {"closed at once", {.ending = Ending::Break}, {}, 0},
        {"broken off", {.body = "half", .ending = Ending::Break}, {}, 200},
        {"too large", {.body = "123456"}, {.answer_limit = 5}, 200},
    };
    for (const auto& [name, answer, request, status] : cases) {
        SCOPED_TRACE(name);
        // Each case gets a service of its own, which gives the same answer to whatever it is
        // asked. The handler refers to the case's answer, which outlives it.
        const FakeService failing([&answer](const Request&) { return answer; });
        auto addressed = request;
        addressed.url = failing.url();

        const auto outcome = send(addressed);
        // Ends the test at once, as `outcome` has no error to read if the call succeeded.
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().status, status);
        EXPECT_NE(outcome.error().message, "");
    }
}

TEST_F(HttpClientTest, SendsNothingUnsafe) {
    EXPECT_FALSE(send({.url = "file:///etc/passwd"}));
    EXPECT_FALSE(send({.url = replace_all(service.url(), "http", "gopher")}));
    // The line break would end the `title` field and start a second one, `x-forged`. The call is
    // aimed at the running service, so the empty list below shows that it was refused before a
    // request went out.
    EXPECT_FALSE(send({.headers = {{"title", "a\r\nx-forged: 1"}}}));
    EXPECT_THAT(service.requests(), testing::IsEmpty());
}

TEST_F(HttpClientTest, RedirectsKeepSecretsWithTheirOrigin) {
    FakeService elsewhere([](const Request&) { return FakeAnswer{.body = "arrived"}; });
    const ClientRequest request{.method = "POST", .headers = {{"x-api-key", "k"}}, .body = "password"};

    // The first hop stays with the service and repeats the POST with body and key. The second
    // leads to another origin, and as a 303 it becomes a GET without either.
    service.queue(redirect(307, "/moved"));
    service.queue(redirect(303, elsewhere.url()));
    EXPECT_EQ(must(send(request)).body, "arrived");

    // Index 0 is the original request, and 1 the one that followed the 307.
    const auto moved = service.requests().at(1);
    EXPECT_EQ(moved.path + " " + moved.body, "/moved password");
    EXPECT_TRUE(moved.headers.contains("x-api-key"));
    const auto foreign = elsewhere.requests().at(0);
    EXPECT_EQ(foreign.method + foreign.body, "GET");
    EXPECT_FALSE(foreign.headers.contains("x-api-key"));

    // Following a 307 would mean sending the body to another origin, so the client hands back the
    // redirect itself as the answer.
    service.queue(redirect(307, replace_all(elsewhere.url(), "127.0.0.1", "localhost")));
    EXPECT_EQ(must(send(request)).status, 307);

    // Each answer leads to the next redirect without end. `Redirects::Return` gives back the first
    // one, while by default the client follows until it gives up with an error.
    service.respond_with([](const Request&) { return redirect(302, "/again"); });
    EXPECT_EQ(must(send({.redirects = Redirects::Return})).status, 302);
    EXPECT_EQ(error_of(send({})), "too many redirects");
}

TEST_F(HttpClientTest, AHangingCallHoldsUpNoOtherAndCanBeStopped) {
    std::stop_source stop;
    service.queue({.ending = Ending::Hang});
    service.queue({.ending = Ending::Hang});
    auto stopped_alone = send_meanwhile({.stop = stop.get_token()});
    auto stopped_with_all = send_meanwhile({});
    // Both calls must have reached the service before one is stopped. Otherwise the plain `send`
    // below could take a queued answer that hangs.
    service.wait_for_requests(2);

    stop.request_stop();
    EXPECT_EQ(error_of(stopped_alone.get()), "the call was stopped");
    // Both queued answers are used up, so the service replies with 404. That it replies at all
    // shows that the call still hanging doesn't occupy the pool's only thread.
    EXPECT_EQ(must(send({})).status, 404);

    // Ends the calls under way and also refuses later ones, as the last line checks.
    client.stop();
    EXPECT_EQ(error_of(stopped_with_all.get()), "the call was stopped");
    EXPECT_FALSE(send({}));
}

// Serves TLS under a certificate for 127.0.0.1 that nobody vouches for but itself.
class SelfSignedServer {
public:
    SelfSignedServer() {
        X509_NAME* name = X509_get_subject_name(certificate_.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed.
        X509_set_issuer_name(certificate_.get(), name);
        X509_gmtime_adj(X509_getm_notBefore(certificate_.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate_.get()), 3600);
        X509_set_pubkey(certificate_.get(), key_.get());
        // Signing comes last because the signature covers the names, dates and key set above.
        X509_sign(certificate_.get(), key_.get(), EVP_sha256());
    }

    void write_certificate(const Path& file) const {
        const std::unique_ptr<BIO, decltype(&BIO_free)> output(BIO_new_file(file.c_str(), "w"), BIO_free);
        PEM_write_bio_X509(output.get(), certificate_.get());
    }

    std::string url_at(std::string_view host) const { return fmt::format("https://{}:{}/", host, listener_.port()); }

    void serve_one_client() {
        // A client that rejects the certificate may close the connection early, and writing to a
        // closed socket raises SIGPIPE, which by default ends the process.
        survive_broken_pipes();
        const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
        const std::unique_ptr<SSL, decltype(&SSL_free)> session(SSL_new(context.get()), SSL_free);
        SSL_use_cert_and_key(session.get(), certificate_.get(), key_.get(), nullptr, 1);
        const Descriptor socket = listener_.accept();
        SSL_set_fd(session.get(), socket.number());

        std::array<char, 4096> request{};
        // The handshake fails when the client turns the certificate down. Then there is nobody to
        // answer.
        if (SSL_accept(session.get()) != 1 || SSL_read(session.get(), request.data(), request.size()) <= 0) return;
        constexpr std::string_view answer = "HTTP/1.1 200 OK\r\nconnection: close\r\ncontent-length: 6\r\n\r\nsecret";
        SSL_write(session.get(), answer.data(), answer.size());
    }

private:
    TestListener listener_;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_{EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"),
                                                             EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate_{X509_new(), X509_free};
};

TEST_F(HttpClientTest, AcceptsOnlyATrustedCertificateForTheHostItAsked) {
    SelfSignedServer server;
    const auto call = [&](std::string_view host) {
        // The thread is joined when `call` returns, after the result has been made, so two calls
        // never use the server at once.
        const std::jthread serving([&server] { server.serve_one_client(); });
        return send({.url = server.url_at(host)});
    };
    EXPECT_THAT(error_of(call("127.0.0.1")), HasSubstr("self-signed certificate"));

    const auto folder = scratch_folder();
    const auto trusted = folder.path() / "trusted.pem";
    server.write_certificate(trusted);
    // NOLINTBEGIN(concurrency-mt-unsafe): no call is under way
    setenv("SSL_CERT_FILE", trusted.c_str(), 1);
    // The same client has already failed without the variable, so this passes only if the trusted
    // certificates are looked up anew. A failed call yields an empty body here, and so a failed
    // check.
    EXPECT_EQ(call("127.0.0.1").value_or(ClientResponse{}).body, "secret");
    EXPECT_THAT(error_of(call("localhost")), HasSubstr("does not match"));
    // The variable belongs to the whole process and would reach later tests.
    unsetenv("SSL_CERT_FILE");
    // NOLINTEND(concurrency-mt-unsafe)
}

}  // namespace
}  // namespace quenro
