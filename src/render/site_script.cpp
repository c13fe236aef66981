/*
 * Hands out browser texts that are built into the program, as views, so a call copies nothing and
 * the caller frees nothing.
 */
#include "render/site_script.h"

#include <string_view>

#include "embedded/detail_marker_html.h"
#include "embedded/joined_anim_script.h"
#include "embedded/joined_site_script.h"

namespace quenro {

std::string_view site_script() {
    return embedded::joined_site_script;
}

std::string_view anim_script() {
    return embedded::joined_anim_script;
}

std::string_view detail_marker() {
    return embedded::detail_marker_html;
}

}  // namespace quenro
