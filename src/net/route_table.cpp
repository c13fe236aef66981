/*
 * Keeps the routes as a tree whose branches stand for segments of the patterns, so patterns that
 * begin alike share their first branches. Adding a route walks down the tree, makes the branches
 * that are missing and leaves the route where its pattern ends. Dispatching walks the same tree by
 * the request's path, picks a route there by method, and only then decodes the collected
 * parameters into the request.
 */
#include "net/route_table.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/text.h"

namespace quenro {
namespace {

struct Route {
    std::string method;
    // Kept per route, since `GET /a/{x}` and `POST /a/{y}` end at the same branch yet name their
    // parameter differently.
    std::vector<std::string> parameter_names;
    Handoff handoff;
};

using Routes = std::vector<Route>;

const Route* find_route(const Routes& routes, std::string_view method) {
    const auto found = std::ranges::find(routes, method, &Route::method);
    return found == routes.end() ? nullptr : &*found;
}

Response method_not_allowed(const Routes& routes) {
    std::vector<std::string_view> methods;
    for (const auto& route : routes) {
        methods.emplace_back(route.method);
        // The GET route answers HEAD too, so a path with GET and then POST gives `GET,HEAD,POST`.
        if (route.method == "GET") methods.emplace_back("HEAD");
    }
    return {.status = 405, .headers = {{"allow", join(methods, ",")}}};
}

}  // namespace

// The patterns that share a beginning.
struct RouteTable::Branch {
    Routes ending_here;
    std::map<std::string, std::unique_ptr<Branch>, std::less<>> literals;
    std::unique_ptr<Branch> parameter;
    std::unique_ptr<Branch> rest;

    // `path` is what remains after this branch: empty, or beginning with "/". Adds the parameters' texts to `values`.
    const Routes* match(std::string_view path, std::vector<std::string_view>& values) const {
        if (path.empty()) return ending_here.empty() ? nullptr : &ending_here;

        path.remove_prefix(1);
        const auto segment = before_any(path, "/");
        const auto following = path.substr(segment.size());

        // A literal that leads nowhere doesn't end the search: with `/a/b` and `/{x}/c`, the path
        // `/a/c` enters `a`, fails there and comes back to match `{x}` as `a`.
        if (const auto literal = literals.find(segment); literal != literals.end()) {
            if (const auto* routes = literal->second->match(following, values)) return routes;
        }
        if (parameter && !segment.empty()) {
            values.push_back(segment);
            if (const auto* routes = parameter->match(following, values)) return routes;
            // Takes back the failed attempt's value, or later values would be paired with the
            // wrong names.
            values.pop_back();
        }
        if (rest && !path.empty()) {
            values.push_back(path);
            return &rest->ending_here;
        }
        return nullptr;
    }
};

// `unique_ptr` needs the whole of `Branch` to destroy one, and the header only declares it, so
// these members are defined here.
RouteTable::RouteTable() : root_(std::make_unique<Branch>()) {}
RouteTable::RouteTable(RouteTable&&) noexcept = default;
RouteTable& RouteTable::operator=(RouteTable&&) noexcept = default;
RouteTable::~RouteTable() = default;

void RouteTable::add(std::string_view method, std::string_view pattern, Handoff handoff) {
    const auto require = [&](bool holds, std::string_view complaint) {
        if (!holds) throw std::logic_error(fmt::format("the route {} {} {}", method, pattern, complaint));
    };
    require(pattern.starts_with('/'), "doesn't begin with a slash");

    Route route{.method = std::string(method), .handoff = std::move(handoff)};
    Branch* branch = root_.get();
    const auto descend = [&branch](std::unique_ptr<Branch>& child) {
        if (!child) child = std::make_unique<Branch>();
        branch = child.get();
    };

    for (const auto segment : split(pattern.substr(1), "/")) {
        if (!segment.starts_with('{') || !segment.ends_with('}')) {
            require(before_any(segment, "{}") == segment, "has a parameter that isn't a whole segment");
            descend(branch->literals[std::string(segment)]);
            continue;
        }
        const bool takes_rest = segment.starts_with("{*");
        require(!takes_rest || segment.end() == pattern.end(), "goes on after the rest of the path");
        route.parameter_names.emplace_back(trim_start(trim_end(segment, "}"), "{*"));
        descend(takes_rest ? branch->rest : branch->parameter);
    }

    // Names don't tell patterns apart, so `/a/{x}` and `/a/{y}` clash when their method is the
    // same.
    require(!find_route(branch->ending_here, method), "is taken");
    branch->ending_here.push_back(std::move(route));
    names_.push_back(fmt::format("{} {}", method, pattern));
}

std::optional<Dispatch> RouteTable::dispatch(Request& request) const {
    std::vector<std::string_view> values;
    const Routes* routes = root_->match(request.path, values);
    if (!routes) return std::nullopt;

    const Route* route = find_route(*routes, request.method == "HEAD" ? "GET" : request.method);
    if (!route) return method_not_allowed(*routes);

    request.path_parameters.clear();
    // The match collected the values from left to right, the order in which `add` stored the
    // names, so one index serves both.
    for (size_t index = 0; index < values.size(); ++index) {
        const auto& name = route->parameter_names[index];
        // Decoded only after the match, so a `%2F` stays within its segment instead of dividing
        // the path.
        auto value = percent_decode(values[index]);
        if (!is_utf8(value)) return text_response(400, fmt::format("Invalid URL: `{}` isn't UTF-8", name));
        request.path_parameters.emplace_back(name, std::move(value));
    }
    return route->handoff;
}

}  // namespace quenro
