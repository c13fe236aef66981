/*
 * Builds server state inside the test's own process, points its mail at a live SMTP server, and
 * stores one user and one project in it. The tests then act on that state directly, and background
 * tasks do the sending.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/sites.h"
#include "db/users.h"
#include "support/results.h"
#include "support/scratch.h"
#include "support/test_mail_server.h"

namespace quenro {

inline Settings settings_for(const TestMailServer& mail, const Path& data_dir) {
    auto variables = mail.environment();
    // Without TLS the map has no such entry, so `[]` adds an empty one and the variable is set to
    // the empty text.
    setenv("SSL_CERT_FILE", variables["SSL_CERT_FILE"].c_str(),
           1);  // NOLINT(concurrency-mt-unsafe): no thread runs yet
    return {.data_dir = data_dir, .smtp_url = variables["QUENRO_SMTP"], .mail_from = variables["QUENRO_MAIL_FROM"]};
}

// A server's state that mails through a real SMTP server, with the site "shop", which anna owns.
struct MailingShop {
    explicit MailingShop(std::string_view name, MailTls tls = MailTls::None)
        : mail(tls), state(settings_for(mail, folder.path())) {
        const auto anna = must(create_designer(state.core_db, {.name = "anna", .email = "anna@example.com"}, ""));
        must(store_project(state, {.site = "shop", .owner_id = anna, .saver_id = anna, .name = name, .body = "{}"}));
    }
    MailingShop(const MailingShop&) = delete;
    MailingShop& operator=(const MailingShop&) = delete;
    // Runs before any member is destroyed, so tasks still under way find the state and the mail
    // server alive.
    ~MailingShop() { finish_sending(); }

    void finish_sending() { EXPECT_TRUE(state.workers.wait_for_tasks(std::chrono::minutes(1))); }

    // The order matters: `state` is built from the folder's path and the mail server's address,
    // and is destroyed before both.
    TemporaryFolder folder = scratch_folder();
    TestMailServer mail;
    AppState state;
};

}  // namespace quenro
