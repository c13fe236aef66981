#pragma once

#include <utility>

#include "app/request_body.h"
#include "json/form.h"

namespace quenro {

// Like `json_body`, but read into a record with a JSON form: 422 when the body has another shape.
template <class Record>
Result<Record, Refusal> typed_body(const Request& request) {
    TRY(request.require_json_content());
    TRY(claim_memory_for_json(request));

    json::Reader reader(request.body);
    auto record = json::read<Record>(reader);
    if (!record && !reader.met_syntax_error()) return refuse_shape(record.error());
    if (!record) return refuse_syntax(record.error());
    if (const auto finished = reader.finish(); !finished) return refuse_syntax(finished.error());
    return std::move(*record);
}

}  // namespace quenro
