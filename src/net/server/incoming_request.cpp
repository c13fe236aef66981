#include "net/server/incoming_request.h"

#include <algorithm>
#include <string>

#include "base/heap.h"
#include "base/number.h"
#include "base/text.h"

namespace quenro {
namespace {

// A body that has made room on disk grows this far beyond the budget before it makes room again, while what it gave up
// goes.
constexpr size_t room_made_step = ServerOptions::mebibyte;
// Thousands of one-letter fields would cost many times their size, and slow every look-up.
constexpr size_t field_limit = 256;
// Once a body has got this far its announced size is believed, which saves copying it as it grows.
constexpr size_t believable_body_size = ServerOptions::mebibyte;
// A body up to this size is held in memory as it comes, since most are small and a file would cost more than they do.
constexpr size_t largest_held_body = MemoryLease::largest_small_share;
// Every event thread's heap would go on holding the largest bodies that it has seen, so larger ones stay out of it.
constexpr size_t largest_body_on_heap = 4 * ServerOptions::mebibyte;

size_t room_for_body(size_t size) {
    return size <= largest_body_on_heap ? size : std::max(size, largest_heap_block);
}

auto body_too_large() {
    return refuse(413, "The request body is too large");
}

}  // namespace

std::unexpected<Refusal> malformed_request() {
    return refuse(400, "The request is malformed");
}

std::unexpected<Refusal> head_too_large() {
    return refuse(431, "The request head is too large");
}

Result<void, Refusal> IncomingRequest::set_target(std::string_view target) {
    TRY(count_head(target.size()));

    // Proxies may send a whole URL.
    if (!target.starts_with('/')) {
        const auto url = split_first(target, "://");
        if (!url || !is_one_of(ascii_lower(url->before), {"http", "https"})) return malformed_request();
        target_host_ = before_any(url->after, "/?");
        // A proxy in front would take what comes after the @ for the host.
        if (target_host_.contains('@')) return malformed_request();
        target = url->after.substr(target_host_.size());
    }

    const auto [path, query] = split_first(target, "?").value_or(Halves{.before = target});
    request_.path = path.empty() ? "/" : path;
    request_.query = query;
    return {};
}

Result<void, Refusal> IncomingRequest::add_header(std::string_view name, std::string_view value) {
    if (++field_count_ > field_limit) return head_too_large();
    TRY(count_head(name.size() + value.size()));
    request_.headers.add(name, std::string(value));
    return {};
}

Result<void, Refusal> IncomingRequest::end_head() {
    auto& headers = request_.headers;
    // A proxy in front might go by the other one, or by none.
    const size_t hosts = headers.count("host");
    if (hosts > 1 || (hosts == 0 && version_ == HttpVersion::Http1_1)) return malformed_request();
    if (!target_host_.empty()) headers.set("host", target_host_);

    announced_body_size_ = parse_integer<size_t>(headers.get("content-length").value_or("")).value_or(0);
    if (announced_body_size_ > options_.body_limit) return body_too_large();
    pace_.emplace(options_, Clock::now());
    // A client that waits is told to send only a body that fits now, to an endpoint that doesn't refuse it anyway.
    if (expects_continue() && options_.refuse_head) refused_at_head_ = options_.refuse_head(request_);
    if (refused_at_head_) return refuse(refused_at_head_->status, "");
    // A client that is refused now hasn't sent its body in vain: there is room for it as it comes, and in memory once
    // it is there. But nothing is taken for a body before it comes, even one that the client is told to send: a body
    // that is only announced would hold what others need.
    if (!lease_.could_cover(head_size_ + announced_body_size_)) return server_busy();
    if (goes_to_disk(announced_body_size_) && !has_room_on_disk(announced_body_size_)) return server_busy();
    return {};
}

Result<void, Refusal> IncomingRequest::add_body(std::string_view piece) {
    auto& body = request_.body;
    const size_t size = body_size() + piece.size();
    if (size > options_.body_limit) return body_too_large();
    if (!spooled_ && goes_to_disk(std::max(size, announced_body_size_))) begin_spooling();
    if (spooled_) {
        if (!cover_on_disk(share_for_body(size))) return server_busy();
        if (spooled_->append(piece)) {
            if (pace_) pace_->moved(piece.size());
            return {};
        }
        // The disk is full, which the handler may have to say, so the body is held in memory after all.
        spool_place_ = nullptr;
        TRY(read_in());
    }
    TRY(lease_memory(share_for_body(size)));

    if (size >= believable_body_size) body.reserve(room_for_large_body());
    body += piece;
    if (pace_) pace_->moved(piece.size());
    return {};
}

Result<void, Refusal> IncomingRequest::announce_chunk(uint64_t size) const {
    if (size > options_.body_limit - body_size()) return body_too_large();
    return {};
}

bool IncomingRequest::goes_to_disk(size_t body_size) const {
    return spool_place_ != nullptr && body_size > largest_held_body;
}

// Whether a body that has yet to come fits on disk: it does, or a client that holds more there gives up one of theirs.
bool IncomingRequest::has_room_on_disk(size_t size) {
    follow_free_space(*server_.spool, options_.spool_folder);
    return spool_lease_->could_cover(size) || make_room_on_disk(size);
}

bool IncomingRequest::cover_on_disk(size_t size) {
    follow_free_space(*server_.spool, options_.spool_folder);
    if (spool_lease_->cover(size)) return true;
    const bool room_is_coming = room_made_at_ && size < *room_made_at_ + room_made_step;
    if (!room_is_coming && !make_room_on_disk(size)) return false;
    return spool_lease_->cover(size, Ceiling::Overdraft);
}

// At the edge of the budget, the client that holds most gives up a body for one that holds less, as at the limit on
// connections: a crowd that holds the disk must not keep out every client whose share is unused. A client that has
// filled its own share makes no room.
bool IncomingRequest::make_room_on_disk(size_t size) {
    if (!spool_lease_->fits_own_share(size) || !server_.make_room_on_disk(spool_lease_->share())) return false;
    room_made_at_ = spool_lease_->held();
    return true;
}

// What a body of unknown length held in memory so far moves to the file, and the memory goes back. Where no file can
// be made, the body stays in memory.
void IncomingRequest::begin_spooling() {
    auto spooled = spool_place_->new_body();
    if (!spooled || !spooled->append(request_.body)) return;
    spooled_ = std::move(spooled);
    request_.body = std::string();
    lease_.shrink_to(head_size_);
}

Result<void, Refusal> IncomingRequest::end_body() {
    if (!spooled_) return {};
    return read_in();
}

// What has come of the body moves from disk to memory, where it counts from now on.
Result<void, Refusal> IncomingRequest::read_in() {
    const auto spooled = std::exchange(spooled_, nullptr);
    TRY(lease_memory(share_for_body(spooled->size())));
    request_.body.reserve(room_for_body(std::max(spooled->size(), announced_body_size_)));
    if (!spooled->read_into(request_.body)) return server_busy();
    spool_lease_.reset();
    return {};
}

size_t IncomingRequest::room_for_large_body() const {
    return room_for_body(announced_body_size_ > 0 ? announced_body_size_ : options_.body_limit);
}

// A body counts as it arrives, which costs a client that never sends it nothing. Once half has come, it counts whole:
// uploads that each had a part could otherwise leave none of them room to finish, where now those that fit do.
size_t IncomingRequest::share_for_body(size_t arrived) const {
    return arrived >= announced_body_size_ - announced_body_size_ / 2 ? std::max(arrived, announced_body_size_)
                                                                      : arrived;
}

Instant IncomingRequest::body_deadline(Instant stall_deadline) const {
    return pace_ ? std::min(stall_deadline, pace_->deadline()) : stall_deadline;
}

Response IncomingRequest::refusal_answer(Refusal refusal) {
    if (refused_at_head_) return *std::exchange(refused_at_head_, std::nullopt);
    return refusal_response(std::move(refusal));
}

bool IncomingRequest::expects_continue() const {
    return version_ != HttpVersion::Http1_0 &&
           equal_ignoring_ascii_case(request_.headers.get("expect").value_or(""), "100-continue");
}

Result<void, Refusal> IncomingRequest::count_head(size_t size) {
    head_size_ += size;
    if (head_size_ > options_.head_limit) return head_too_large();
    return lease_memory(0);
}

Result<void, Refusal> IncomingRequest::lease_memory(size_t body_size) {
    if (!lease_.cover(head_size_ + body_size)) return server_busy();
    return {};
}

}  // namespace quenro
