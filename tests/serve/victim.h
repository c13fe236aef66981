#pragma once

// A server on which Vera runs a shop with something of every kind in it, and Eve has an account and a site too.

#include <set>
#include <string>
#include <vector>

#include "support/fake_service.h"
#include "support/test_server.h"

namespace quenro {

// What a request can be aimed at.
struct Target {
    Account owner;
    std::string site;
    std::string address;
    std::string domain;
};

// Each row and file as a text that begins with its table's name or its path.
using Belongings = std::set<std::string>;

class Victim {
public:
    // Every text that only Vera and her customers may see holds this.
    static constexpr std::string_view marker = "hush";

    Victim();

    // Eve's published site with a new session of hers, whatever became of the last ones.
    Target intruder();
    // Tokens that anyone can get at Vera's site.
    std::string join_chat();
    std::string join_shop();
    // From an address that no request came from before, so that no limit on tries keeps it from its handler.
    TestRequest from_new_client(TestRequest request);

    Belongings belongings() const;

    FakeService outside;  // stands for Stripe, Claude and the push service
    TestServer server;
    Target vera;
    // The marker, and what can't carry it: tokens, hashes, the tracking code.
    std::vector<std::string> secrets{std::string(marker)};

private:
    void open_shop();
    void receive_visitors();
    void hold_chat();
    std::string keep_secret(const json::Value& secret);

    int clients_ = 0;
};

}  // namespace quenro
