/*
 * Checks which route a method and path lead to, and which patterns are turned down. `outcome` runs
 * one dispatch and puts its result into a short text, so that a table of three strings describes
 * each case. The endpoints carry only a name and are never run.
 */
#include "net/route_table.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace quenro {
namespace {

// An endpoint that can be recognised without running it.
struct Named {
    std::string name;

    Task<Response> operator()(const Request&) const { co_return Response{}; }
};

std::string outcome(const RouteTable& routes, std::string method, std::string path) {
    // Not const, because `dispatch` writes the path parameters into the request, where they are
    // read below.
    Request request{.method = std::move(method), .path = std::move(path)};
    const auto dispatch = routes.dispatch(request);
    if (!dispatch) return "no route";
    if (const auto* response = std::get_if<Response>(&*dispatch)) {
        // A 405 shows its `allow` list, and a response without that header shows as "refused".
        return fmt::format("{} {}", response->status, response->headers.get("allow").value_or("refused"));
    }

    // `target` gives null for an endpoint of another type, so this works only for routes that hold
    // a `Named`.
    auto text = std::get<Handoff>(*dispatch).endpoint.target<Named>()->name;
    for (const auto& [name, value] : request.path_parameters) text += fmt::format(" {}={}", name, value);
    return text;
}

TEST(RouteTable, PicksTheMostLiteralPattern) {
    RouteTable routes;
    routes.add("GET", "/", {Named{"front"}});
    routes.add("GET", "/forms/{site}", {Named{"list"}});
    // The same place may have another parameter name for another method: `id` here, `site` for
    // GET.
    routes.add("PUT", "/forms/{id}", {Named{"save"}});
    routes.add("DELETE", "/forms/{site}/{id}", {Named{"remove"}});
    routes.add("POST", "/forms/{site}/seen", {Named{"seen"}});
    routes.add("GET", "/forms/all/count", {Named{"count"}});
    routes.add("GET", "/sites/{*path}", {Named{"file"}});
    routes.add("GET", "/sites/{name}/app", {Named{"app"}});

    // A path is split before it is decoded, and decoded once: `a%2Fb+%2541` stays one segment and
    // becomes `a/b+%41`. A literal match wins before the method is looked at, so DELETE on
    // `/forms/a/seen` is a 405 although `{id}` would take it. But `/forms/all/7` falls back to
    // `{site}`, since nothing under the literal `all` fits.
    const std::array<std::string, 3> cases[] = {
        {"GET", "/", "front"},
        {"HEAD", "/forms/a", "list site=a"},
        {"PUT", "/forms/a", "save id=a"},
        {"GET", "/forms/a%2Fb+%2541", "list site=a/b+%41"},
        {"GET", "/forms/%FF", "400 refused"},
        {"POST", "/forms/a", "405 GET,HEAD,PUT"},
        {"POST", "/forms/a/seen", "seen site=a"},
        {"DELETE", "/forms/a/seen", "405 POST"},
        {"DELETE", "/forms/all/7", "remove site=all id=7"},
        {"GET", "/forms/all", "list site=all"},
        {"GET", "/sites/a/app", "app name=a"},
        {"GET", "/sites/a/app/", "file path=a/app/"},
        {"GET", "/sites/", "no route"},
        {"GET", "/forms/", "no route"},
        {"GET", "/forms/a/", "no route"},
    };
    for (const auto& [method, path, expected] : cases) EXPECT_EQ(outcome(routes, method, path), expected) << path;
}

TEST(RouteTable, RejectsMistakenPatterns) {
    RouteTable routes;
    routes.add("GET", "/a/{id}", {});
    // In turn: the same route under another parameter name, no leading slash, a catch-all that
    // isn't last, and a parameter that shares its segment with text.
    for (const auto* pattern : {"/a/{other}", "a", "/b/{*rest}/c", "/b/{name}.png"}) {
        EXPECT_THROW(routes.add("GET", pattern, {}), std::logic_error) << pattern;
    }
}

}  // namespace
}  // namespace quenro
