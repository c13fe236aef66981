/*
 * Coroutines hand their curl transfers to a single thread here. `perform` queues a job under the
 * mutex and wakes that thread, which moves the job to `running_`, adds it to the multi handle and
 * drives it. Once curl reports the end, or a stop is asked for, `finish` stores the outcome and
 * notifies the parked coroutine. While the thread runs, others touch the multi handle only to wake
 * it.
 */
#include "net/curl_loop.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include <pthread.h>

#include "base/environment.h"
#include "base/wakeup.h"
#include "net/broken_pipes.h"

namespace quenro {
namespace {

// curl wakes earlier for its own timers, and so does every change to the jobs.
constexpr int longest_poll_milliseconds = 60'000;

void start_curl() {
    // The static makes the set-up run once even when threads race here. A failure is kept too, so
    // later calls throw the same error.
    static const CURLcode outcome = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (outcome != CURLE_OK) throw std::runtime_error(curl_easy_strerror(outcome));
}

template <class Handle>
Handle* make_handle(Handle* (*make)()) {
    start_curl();
    Handle* handle = make();
    if (!handle) throw std::bad_alloc();
    return handle;
}

auto stopped() {
    return fail("the call was stopped");
}

}  // namespace

// curl keeps a pointer to the error buffer, a member, so the object must stay in place. `handle_`
// is declared last and thus goes first, while the buffer and the lists still exist.
CurlTransfer::CurlTransfer() : handle_(make_handle(curl_easy_init), curl_easy_cleanup) {
    set(CURLOPT_ERRORBUFFER, error_text_.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    // Otherwise giving up on a name look-up waits for it, and holds up every other transfer.
    set(CURLOPT_QUICK_EXIT, 1L);
    // OpenSSL's usual variable, which libcurl doesn't read by itself.
    if (const auto trusted = environment_text("SSL_CERT_FILE")) set(CURLOPT_CAINFO, *trusted);
}

void CurlTransfer::set_list(CURLoption option, const std::vector<std::string>& lines) {
    auto& list = lists_.emplace_back(nullptr, curl_slist_free_all);
    for (const auto& line : lines) {
        curl_slist* head = curl_slist_append(list.get(), line.c_str());
        if (!head) throw std::bad_alloc();
        // Only the first append makes a new head; later ones return the same. Owned from then on,
        // the list is freed even if a later append throws.
        if (!list) list.reset(head);
    }
    set(option, list.get());
}

std::string CurlTransfer::describe(CURLcode code) const {
    return error_text_.front() != '\0' ? error_text_.data() : curl_easy_strerror(code);
}

// Lives in the frame of `perform`, which stays parked until `ended` is notified.
struct CurlLoop::Job {
    CurlTransfer& transfer;
    std::stop_token stop;
    Wakeup ended;
    Result<void> outcome;
};

// `thread_` is declared last: it starts when the other members are ready, and is joined before
// they go.
CurlLoop::CurlLoop() : multi_(make_handle(curl_multi_init), curl_multi_cleanup), thread_([this] { run(); }) {}

CurlLoop::~CurlLoop() {
    stop();
}

Task<Result<void>> CurlLoop::perform(CurlTransfer& transfer, std::stop_token stop) {
    Job job{.transfer = transfer, .stop = stop};
    if (stop.stop_requested() || !submit(job)) co_return stopped();

    // If the stop came just after the check above, the callback runs at once, so it isn't missed.
    // It only wakes the loop, which then sees the token itself.
    const std::stop_callback on_stop(stop, [this] { curl_multi_wakeup(multi_.get()); });
    co_await job.ended.wait();
    co_return std::move(job.outcome);
}

void CurlLoop::stop() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    curl_multi_wakeup(multi_.get());
}

bool CurlLoop::submit(Job& job) {
    const std::lock_guard lock(mutex_);
    // Checked under the lock that `stop` takes, so a job is either refused here or seen by the
    // loop's last `take_submitted`.
    if (stopped_) return false;
    submitted_.push_back(&job);
    curl_multi_wakeup(multi_.get());
    return true;
}

void CurlLoop::run() {
    pthread_setname_np(pthread_self(), "client");
    survive_broken_pipes();

    while (take_submitted()) {
        int still_running = 0;
        curl_multi_perform(multi_.get(), &still_running);
        finish_ended();
        curl_multi_poll(multi_.get(), nullptr, 0, longest_poll_milliseconds, nullptr);
    }
    while (!running_.empty()) finish(*running_.back(), stopped());
}

// False once the loop is stopped.
bool CurlLoop::take_submitted() {
    const std::lock_guard lock(mutex_);
    for (Job* job : std::exchange(submitted_, {})) {
        running_.push_back(job);
        const auto code = curl_multi_add_handle(multi_.get(), job->transfer.handle());
        if (code != CURLM_OK) finish(*job, fail(curl_multi_strerror(code)));
    }
    return !stopped_;
}

void CurlLoop::finish_ended() {
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        Job& job = **std::ranges::find(running_, message->easy_handle, [](Job* one) { return one->transfer.handle(); });
        // Read before `finish`, as removing the handle invalidates the message.
        const CURLcode code = message->data.result;
        finish(job, code == CURLE_OK ? Result<void>() : fail(job.transfer.describe(code)));
    }

    // A copy, because `finish` erases from `running_`. Transfers that have ended are already gone,
    // so they keep their real outcome despite a late stop.
    for (Job* job : std::vector(running_)) {
        if (job->stop.stop_requested()) finish(*job, stopped());
    }
}

void CurlLoop::finish(Job& job, Result<void> outcome) {
    // Must come before the notification, after which the coroutine may destroy the transfer.
    curl_multi_remove_handle(multi_.get(), job.transfer.handle());
    std::erase(running_, &job);
    job.outcome = std::move(outcome);

    // The job may be gone before `notify` returns.
    const Wakeup ended = job.ended;
    ended.notify();
}

}  // namespace quenro
