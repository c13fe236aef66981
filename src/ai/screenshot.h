#pragma once

#include <string_view>

#include "ai/claude.h"
#include "ai/image_size.h"
#include "base/result.h"
#include "base/task.h"
#include "model/page.h"

namespace quenro::ai {

// Whether the API reads pictures of exactly this media type.
bool is_readable_picture(std::string_view media_type);

struct Screenshot {
    Picture picture;
    ImageSize size;
    std::string_view note;  // from the person; may be blank
};

struct RebuiltPage {
    Page page;
    ClaudeUsage usage;
};

// Has a picture of a web page rebuilt as a page that can be edited, in one call.
Task<Result<RebuiltPage>> screenshot_to_page(const Claude& claude, Screenshot screenshot);

}  // namespace quenro::ai
