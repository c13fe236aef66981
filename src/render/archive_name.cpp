/*
 * Turns a site's name into a slug, with a fixed name for an empty result.
 */
#include "render/archive_name.h"

#include "model/names.h"

namespace quenro {

std::string archive_folder_name(std::string_view site_name) {
    const auto slug = slugify(site_name);
    return slug.empty() ? "quenro-site" : slug;
}

}  // namespace quenro
