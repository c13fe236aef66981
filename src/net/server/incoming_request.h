#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"
#include "net/request.h"
#include "net/server/body_spool.h"
#include "net/server/memory_budget.h"
#include "net/server/pace.h"
#include "net/server/server_context.h"

namespace quenro {

enum class HttpVersion { Http1_0, Http1_1, Http2 };

// Puts a request together from the parts that either protocol delivers, within the server's limits. The memory counts
// against the budget for as long as this lives.
class IncomingRequest {
public:
    // A body too large to hold as it comes goes to the place's file, when there is one.
    IncomingRequest(const ServerContext& server, std::shared_ptr<AddressShare> share, SpoolPlace* spool_place = nullptr)
        : server_(server),
          options_(server.options),
          lease_(server.budget, share),
          spool_lease_(std::in_place, server.spool, std::move(share), &AddressShare::spooled),
          spool_place_(spool_place) {}

    // HTTP/1.1 unless told otherwise: it alone must name a host, and HTTP/1.0 knows no `100 Continue`.
    void set_version(HttpVersion version) { version_ = version; }
    Result<void, Refusal> set_target(std::string_view target);
    Result<void, Refusal> add_header(std::string_view name, std::string_view value);
    Result<void, Refusal> end_head();
    Result<void, Refusal> add_body(std::string_view piece);
    // The body has all come. One that waited on disk is read in, and counts against the memory from now on.
    Result<void, Refusal> end_body();
    // A chunk of that size is coming.
    Result<void, Refusal> announce_chunk(uint64_t size) const;

    // Whether the client holds its body back until it is told to go on. It is told only once the head has been taken
    // and the body would fit; the body then counts as it comes, like any other, so a body that is promised and never
    // sent holds nothing, and is given up like one that stalls.
    bool expects_continue() const;
    // The answer to a request that was refused for this reason.
    Response refusal_answer(Refusal refusal);
    // When the body, once its head is there, has to have come further: at the given deadline of a stall, or earlier
    // when it falls behind its pace.
    Instant body_deadline(Instant stall_deadline) const;

    Request& request() { return request_; }
    // The request with access to its share of the budget. From then on this must stay where it is.
    const Request& request_for_handler() {
        request_.memory = &lease_;
        return request_;
    }

private:
    size_t body_size() const { return spooled_ ? spooled_->size() : request_.body.size(); }
    bool goes_to_disk(size_t body_size) const;
    void begin_spooling();
    Result<void, Refusal> read_in();
    size_t room_for_large_body() const;
    bool has_room_on_disk(size_t size);
    bool cover_on_disk(size_t size);
    bool make_room_on_disk(size_t size);
    size_t share_for_body(size_t arrived) const;
    Result<void, Refusal> count_head(size_t size);
    Result<void, Refusal> lease_memory(size_t body_size);

    const ServerContext& server_;
    const ServerOptions& options_;
    MemoryLease lease_;
    std::optional<MemoryLease> spool_lease_;  // Until the body is read in.
    SpoolPlace* spool_place_;
    std::unique_ptr<SpooledBody> spooled_;
    Request request_;
    std::string target_host_;
    size_t head_size_ = 0;
    size_t field_count_ = 0;
    size_t announced_body_size_ = 0;
    HttpVersion version_ = HttpVersion::Http1_1;
    std::optional<Response> refused_at_head_;
    std::optional<Pace> pace_;            // From the end of the head.
    std::optional<size_t> room_made_at_;  // What the body held on disk when it last made room there.
};

std::unexpected<Refusal> malformed_request();
std::unexpected<Refusal> head_too_large();

}  // namespace quenro
