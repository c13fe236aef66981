/*
 * Collects an answer in memory and, whenever that passes 8 MiB, moves it to a nameless file, which
 * then becomes the response's body.
 */
#include "app/long_reply.h"

#include <memory>
#include <utility>

#include "app/data_folder.h"

namespace quenro {
namespace {

constexpr size_t most_bytes_in_memory = size_t{8} << 20U;

}  // namespace

LongReply::LongReply(const Settings& settings) : folder_(settings.data_dir / temporary_dir_name) {}

Result<void> LongReply::append(std::string_view piece) {
    // Added before the check, so memory can briefly hold the limit plus one piece.
    rest_ += piece;
    return rest_.size() > most_bytes_in_memory ? move_to_file() : Result<void>();
}

Result<Response> LongReply::finish(std::string content_type) && {
    if (!file_) return content_response(200, std::move(content_type), std::move(rest_));

    // The tail still in memory must reach the file before the length is taken.
    TRY(move_to_file());
    auto response = content_response(200, std::move(content_type), "");
    response.body = FileRange{.file = std::make_shared<Descriptor>(std::move(file_)), .length = bytes_in_file_};
    return response;
}

Result<void> LongReply::move_to_file() {
    if (!file_) file_ = TRY(open_nameless_file(folder_));
    TRY(write_all(file_, rest_));
    bytes_in_file_ += rest_.size();
    rest_.clear();
    return {};
}

}  // namespace quenro
