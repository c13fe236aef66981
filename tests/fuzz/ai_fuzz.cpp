// An event stream reads the same wherever it is cut, and any answer with nodes gives a page that can be stored.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ai/image_size.h"
#include "ai/message_stream.h"
#include "ai/page_from_answer.h"
#include "json/reader.h"
#include "model/model_json.h"

namespace quenro::ai {
namespace {

void check_stream(std::string_view events) {
    MessageStream whole;
    whole.take(events);

    MessageStream byte_by_byte;
    for (const char& byte : events) byte_by_byte.take({&byte, 1});
    if (whole.message() != byte_by_byte.message()) std::abort();
}

void check_page(const json::Value& answer) {
    const auto page = page_from_answer(answer);
    if (page && page_from_value(page_to_value(*page)).value() != *page) std::abort();
}

}  // namespace
}  // namespace quenro::ai

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    quenro::ai::image_size(bytes);
    quenro::ai::check_stream(bytes);
    if (const auto answer = quenro::json::parse(bytes)) quenro::ai::check_page(*answer);
    return 0;
}
