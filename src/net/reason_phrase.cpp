/*
 * Looks statuses up in Boost.Beast's table; a negative one turns into a huge unsigned number and
 * counts as unknown.
 */
#include "net/reason_phrase.h"

#include <boost/beast/http/status.hpp>

namespace quenro {

std::string_view reason_phrase(int status) {
    namespace http = boost::beast::http;
    const auto known = http::int_to_status(static_cast<unsigned>(status));
    if (known == http::status::unknown) return "<unknown status code>";
    return http::obsolete_reason(known);
}

}  // namespace quenro
