#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/settings.h"
#include "base/descriptor.h"
#include "base/files.h"
#include "base/result.h"
#include "net/response.h"

namespace quenro {

// An answer that is written piece by piece and may not fit into memory. Beyond a few megabytes it moves into a file
// without a name, which is gone once the answer has been sent.
class LongReply {
public:
    explicit LongReply(const Settings& settings);

    Result<void> append(std::string_view piece);
    Result<Response> finish(std::string content_type) &&;

private:
    Result<void> move_to_file();

    Path folder_;
    Descriptor file_;
    uint64_t bytes_in_file_ = 0;
    std::string rest_;
};

}  // namespace quenro
