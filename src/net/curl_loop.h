#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "base/result.h"
#include "base/task.h"

// For the protocol clients in net/ only: nothing above this folder sees curl.

namespace quenro {

// One exchange with an outside server, described by curl's options.
class CurlTransfer {
public:
    CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Texts are copied, except for bodies. Numbers are `long`, or `curl_off_t` for the options named "LARGE".
    template <class Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(handle(), option, value);
    }
    void set(CURLoption option, const std::string& text) { set(option, text.c_str()); }
    void set_list(CURLoption option, const std::vector<std::string>& lines);

    CURL* handle() const { return handle_.get(); }
    // The most telling text for how the transfer failed.
    std::string describe(CURLcode code) const;

private:
    std::array<char, CURL_ERROR_SIZE> error_text_{};
    std::vector<std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>> lists_;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle_;
};

// Drives any number of transfers on one thread of its own, and keeps their connections for reuse.
// It must outlive the tasks of `perform`.
class CurlLoop {
public:
    CurlLoop();
    CurlLoop(const CurlLoop&) = delete;
    CurlLoop& operator=(const CurlLoop&) = delete;
    ~CurlLoop();

    // Parks the caller, which runs on a ThreadPool, until the transfer is over. Meanwhile the transfer's callbacks run
    // on the loop's thread; they must neither block nor throw.
    Task<Result<void>> perform(CurlTransfer& transfer, std::stop_token stop = {});

    // Fails the transfers under way and all later ones.
    void stop();

private:
    struct Job;

    bool submit(Job& job);
    void run();
    bool take_submitted();
    void finish_ended();
    void finish(Job& job, Result<void> outcome);

    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_;
    std::vector<Job*> running_;  // Only the loop's thread touches it.

    std::mutex mutex_;
    std::vector<Job*> submitted_;
    bool stopped_ = false;

    std::jthread thread_;
};

}  // namespace quenro
