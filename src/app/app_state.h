#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>

#include "app/cloud_link_state.h"
#include "app/designers.h"
#include "app/hosts/domain_map.h"
#include "app/limits.h"
#include "app/open_files.h"
#include "app/outbox.h"
#include "app/settings.h"
#include "base/thread_pool.h"
#include "db/db.h"
#include "net/http_client.h"
#include "net/smtp_client.h"

namespace quenro {

// What every handler and background task shares; a feature's own state is kept by the feature. It outlives them all,
// and each member guards itself.
struct AppState {
    // The data folder must exist. Whether the core database opened is for the caller to check.
    explicit AppState(Settings given);

    const Settings settings;
    // What is older was left by an earlier run.
    const std::chrono::system_clock::time_point started = std::chrono::system_clock::now();
    // Taken from the limit on open files as it is when this is made.
    const OpenFileShares open_files;

    CoreDb core_db;
    // Stands for the database of a site that nobody owns: reads find nothing and writes fail.
    const std::shared_ptr<DesignerDb> no_owner_db;
    Designers designers;
    DomainMap domains;

    // What strangers have tried: passwords, codes, posts, orders and mails.
    Limits try_log;

    CloudLinkState cloud_link;
    // Set while a request makes the first account of an empty copy.
    std::atomic_flag making_first_account;

    HttpClient http_client;
    SmtpClient smtp_client;
    // A waiting mail costs only its text, a push a socket too.
    Outbox mails{{.in_all = 2000, .per_recipient = 200}};
    Outbox pushes{{.in_all = 512, .per_recipient = 100}};

    // Requested when the server stops. Background tasks hand its token to their waits.
    std::stop_source stopping;

    // The pools come last, so that their threads end before the rest goes.
    ThreadPool workers;    // handlers, and the tasks they spawn
    ThreadPool slow_work;  // whole documents: saving, publishing, syncing, backups; shared among designers
    ThreadPool hashing;    // Argon2, apart, so that a flood of sign-ins holds up nothing else
};

}  // namespace quenro
