#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/dispatch.h"

namespace quenro {

// Finds the endpoint for a method and a path.
//
// A pattern's segments are literals, `{name}` for one segment that isn't empty, or a final `{*name}` for a rest of
// the path that isn't empty. The path alone picks the pattern: from left to right a literal beats `{name}`, which
// beats `{*name}`. A last "/" counts. HEAD is answered by the GET route.
//
// Once filled, a table may be used from any number of threads.
class RouteTable {
public:
    RouteTable();
    RouteTable(RouteTable&&) noexcept;
    RouteTable& operator=(RouteTable&&) noexcept;
    ~RouteTable();

    // `method` is in capitals. Throws `std::logic_error` for a malformed pattern or a route that is already taken.
    void add(std::string_view method, std::string_view pattern, Handoff handoff);

    // The route's handoff, with `request.path_parameters` filled in; 405 with `allow` when the path has only other
    // methods; 400 when a parameter isn't UTF-8; nothing when no pattern fits.
    std::optional<Dispatch> dispatch(Request& request) const;

    // "GET /a/{b}" for each route, in the order they were added.
    const std::vector<std::string>& names() const { return names_; }

private:
    struct Branch;
    std::unique_ptr<Branch> root_;
    std::vector<std::string> names_;
};

}  // namespace quenro
