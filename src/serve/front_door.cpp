/*
 * Sorts a request by its host first, then by the route table, then by the files on disk, and
 * answers "not found" when none of them takes it. The forwarded headers are dealt with before
 * that, and the link gate gets the outcome last, whichever step chose it. Refusing from the head
 * repeats only the host check and the route lookup.
 */
#include "serve/front_door.h"

#include "app/client.h"
#include "app/hosts/hosts.h"
#include "app/hosts/site_hosts.h"
#include "app/names.h"
#include "app/published_files.h"
#include "app/reply.h"
#include "base/text.h"
#include "features/cloud/link_gate.h"
#include "net/static_files.h"
#include "net/url.h"

namespace quenro {
namespace {

// Reading a body beyond this size is slow work, whatever its route.
constexpr size_t large_body_bytes = 1 << 20;

std::optional<Response> own_page(std::optional<Response> file) {
    if (file) return framed_only_by_own_origin(std::move(*file));
    return file;
}

}  // namespace

Dispatch FrontDoor::admit(Request& request) const {
    vouch_for_forwarded_headers(state_.settings, request);

    auto onward = route(request);
    return cloud::link_gate(state_, request.path, std::move(onward));
}

std::optional<Response> FrontDoor::refuse_head(const Request& head) const {
    // A copy, since the head is const and the next call takes a request that it may change.
    auto request = head;
    vouch_for_forwarded_headers(state_.settings, request);
    // A site's host leads elsewhere than the routes; those that it leaves to them take forms.
    if (address_at_host(state_, request.headers.get("host").value_or(""))) return std::nullopt;

    auto routed = routes_.dispatch(request);
    // Without a route, or with one that answers at once, there is nothing to refuse yet: `admit`
    // settles it.
    auto* handoff = routed ? std::get_if<Handoff>(&*routed) : nullptr;
    return handoff && handoff->refusal ? handoff->refusal(request) : std::nullopt;
}

Dispatch FrontDoor::route(Request& request) const {
    if (auto for_site = route_by_host(state_, request)) return std::move(*for_site);
    if (auto routed = routes_.dispatch(request)) {
        auto* handoff = std::get_if<Handoff>(&*routed);
        // Overrides the pool that the route chose. A body of exactly 1,048,576 bytes stays where
        // it was; one byte more moves it.
        if (handoff != nullptr && request.body.size() > large_body_bytes) handoff->pool = &state_.slow_work;
        return std::move(*routed);
    }
    if (auto file = serve_files(request)) return std::move(*file);
    return not_found();
}

std::optional<Response> FrontDoor::serve_files(const Request& request) const {
    // Decoded once, so that the checks below and the file lookup all judge the same path.
    const auto path = percent_decode(request.path);
    const auto& web_dir = state_.settings.web_dir;

    // The front end's files are the editor's.
    if (is_editor_path(path)) return own_page(serve_file(request, web_dir, "admin.html"));
    if (const auto below_sites = strip_prefix(path, "/sites/")) return serve_published(state_, request, *below_sites);
    return own_page(serve_file_or_index(request, web_dir, path));
}

}  // namespace quenro
