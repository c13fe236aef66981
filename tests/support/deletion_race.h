#pragma once

// Visitors who keep writing to a site while its owner deletes the project.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "support/test_server.h"

namespace quenro {

// `writers` threads call `write` over and over, from before the owner deletes the project `id` until each has made
// two writes after the delete was answered; `write` tells whether its write was acknowledged. The delete starts once
// each writer has had one acknowledged, so that many writes are on their way as it runs.
inline void write_while_deleting(const TestServer& server, const Account& owner, std::string_view id, size_t writers,
                                 const std::function<bool(size_t writer)>& write) {
    std::atomic<size_t> acknowledged = 0;
    std::atomic<bool> deleted = false;
    std::vector<std::jthread> threads;
    for (size_t writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            for (int writes_after = 0; writes_after < 2;) {
                const bool was_deleted = deleted;
                if (write(writer)) ++acknowledged;
                if (was_deleted) ++writes_after;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (acknowledged < writers && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_GE(acknowledged, writers) << "the writes before the delete";
    EXPECT_EQ(server.send(owner, del(fmt::format("/api/projects/{}", id))).status, 200);
    deleted = true;
}

}  // namespace quenro
