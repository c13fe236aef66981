#pragma once

#include <string>
#include <vector>

#include "route_samples.h"
#include "support/test_client.h"
#include "victim.h"

namespace quenro {

// The sample as it stands, aimed at `target`. "$chat" and "$customer" are left for the sender to fill in.
TestRequest sample_request(const RouteSample& sample, const Target& target);

// The same with one thing wrong in each: a part of the path, a value of the query, a value at any depth of the body,
// the whole body, or the headers.
std::vector<TestRequest> hostile_requests(const RouteSample& sample, const Target& target);

// Ways of spelling "the folder above", each ending in a separator.
inline constexpr std::string_view ways_up[] = {"../", "%2e%2e/", "..%2f", "%252e%252e/", "..%5c", ".%00./", "/../"};

}  // namespace quenro
