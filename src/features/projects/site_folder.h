#pragma once

// A published site on disk. It appears, changes and goes by one rename, which is synced before success is reported.
// `address` is "owner/name", or a name alone. The caller holds the owner's lock.

#include <string_view>
#include <utility>

#include "app/app_state.h"
#include "base/result.h"
#include "site/site.h"

namespace quenro::projects {

// Whether the marker in the address's folder names this project.
bool is_published_at(const AppState& state, std::string_view site_id, std::string_view address);

enum class Cause { Disk, Limit };

// Why a site couldn't be written: the disk, or a limit that the site meets, which the message names with what the
// designer can do about it.
struct WriteFailure : Error {
    WriteFailure(Error error, Cause why = Cause::Disk) : Error(std::move(error)), cause(why) {}

    Cause cause;
};

// Renders the site into the address's folder, in place of all it held. A failure leaves the old site there, and a site
// that must pass a limit stops as soon as that is known.
// It sets `publish`, `forms_url` and `home_url` in `site`, since a copy of a large one would cost much memory.
//
// Its pages reach this server at QUENRO_PUBLIC_URL when that is set, whatever address the editor was opened at; else
// at the document's own `forms_url` where that names this project; else at `origin`, that of the request that publishes
// it ("https://example.com"); and without one at the server's own address.
Result<void, WriteFailure> write_site(AppState& state, std::string_view site_id, Site& site, std::string_view address,
                                      std::string_view origin = {});

Result<void> remove_site_folder(const AppState& state, std::string_view address);

}  // namespace quenro::projects
