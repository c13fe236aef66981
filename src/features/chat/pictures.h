#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/reply.h"
#include "base/files.h"
#include "db/users.h"

namespace quenro::chat {

// A picture on disk under a hidden name, until the message that shows it is stored. The name is random, and is all
// that keeps the picture from others.
struct KeptPicture {
    Path folder;
    std::string name;
};

// Writes the picture of a data address into the site's chat folder, hidden.
Checked<KeptPicture> keep_picture(AppState& state, std::string_view site, std::string_view data_address);
// Once its message is stored, the picture can be seen under its name.
Result<void> show_picture(const KeptPicture& picture);
// For a message that was refused.
void drop_picture(const KeptPicture& picture);

// Where a crash came between keeping a picture and showing it: shows those whose messages were stored, and removes the
// rest. Only before the server serves.
void finish_kept_pictures(AppState& state, const User& owner);

}  // namespace quenro::chat
