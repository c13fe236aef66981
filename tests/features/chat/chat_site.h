#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "db/chat_messages.h"
#include "support/results.h"
#include "support/test_server.h"
#include "support/test_sites.h"

namespace quenro {

// Someone who has joined a site's chat, and the requests that they can make.
struct Chatter {
    std::string site;
    int64_t id = 0;
    std::string token;

    TestRequest get(std::string_view route, std::string_view query = "") const {
        return quenro::get(fmt::format("/api/chat/{}/{}?t={}&{}", site, route, token, query));
    }
    TestRequest post(std::string_view route, json::Object body = {}) const {
        body.set("t", token);
        return quenro::post(fmt::format("/api/chat/{}/{}", site, route), body);
    }
    TestRequest write(const Chatter& to, std::string_view text) const {
        return post("send", {{"to", to.id}, {"text", text}});
    }
    TestRequest signal(int64_t to, std::string_view kind, const json::Value& data = {}) const {
        return post("signal", {{"to", to}, {"k", kind}, {"data", data}});
    }
};

// A server on which Anna has the site "cafe".
class ChatSite : public testing::Test {
protected:
    explicit ChatSite(ServerSetup setup = {}) : server(std::move(setup)) { save_site(server, anna, "cafe"); }

    static TestRequest join_request(const json::Object& body, std::string_view site = "cafe") {
        // Each from an address of its own, so that the limit on tries stays out of the way.
        static std::atomic<int> client = 0;
        return from_client(std::to_string(++client), post(fmt::format("/api/chat/{}/join", site), body));
    }
    static json::Object as_staff(std::string_view name, std::string_view password = TestServer::password) {
        return {{"name", name}, {"staff", true}, {"password", password}};
    }

    Chatter join(const json::Object& body, std::string_view site = "cafe") const {
        const auto answer = server.call(join_request(body, site));
        return {.site = std::string(site), .id = answer["me"]["id"].i64_or(), .token = answer["t"].string_or()};
    }
    Chatter visitor(std::string_view name, std::string_view site = "cafe") const {
        return join({{"name", name}}, site);
    }
    Chatter owner() const { return join(as_staff("anna")); }

    int64_t add_staff(std::string_view name, std::string_view password = TestServer::password) const {
        const json::Object member{{"name", name}, {"password", password}};
        return server.call(anna, post("/api/projects/cafe/staff", member))["id"].i64_or();
    }

    // Past the limit on how fast one may send.
    void store_messages(const Chatter& from, const Chatter& to, int count) const {
        must(db->transaction([&]() -> DbResult<> {
            for (int number = 1; number <= count; ++number) {
                const ChatMessage message{.from = from.id, .to = to.id, .text = std::to_string(number), .time = 1000};
                TRY(insert_chat_message(*db, "cafe", message));
            }
            return {};
        }));
    }

    void set_seen(const Chatter& person, int64_t time) const {
        must(db->execute("UPDATE chat_people SET seen = ?2 WHERE id = ?1", {person.id, time}));
    }

    TestServer server;
    const Account anna = server.account("anna");
    const std::shared_ptr<DesignerDb> db = server.designer_db("anna");
};

// One member of each object in a list.
inline json::Array column(const json::Value& rows, std::string_view key) {
    json::Array values;
    for (const auto& row : rows.items()) values.push_back(row[key]);
    return values;
}

}  // namespace quenro
