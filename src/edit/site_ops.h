#pragma once

#include <cstddef>

#include "base/result.h"
#include "json/value.h"
#include "site/site.h"

namespace quenro::edit {

// Applies one command to the page list of a repaired site, repairs it again, and returns the index of the page for
// the editor to show. The member "op" names the command:
//
//     page            index, title?, path?, description?, head_title?
//     add_page        title?, and page with its assets, or from (a starter's key), or neither for a blank page
//     move_page       index, by
//     duplicate_page  index
//     tour_page       index    a 3D gallery of the page's pictures, just after it
//     delete_page     index
//
// A failure changes nothing, but may leave stored files behind, which the next repair removes.
Result<std::size_t> apply_site_op(Site& site, json::Value op);

}  // namespace quenro::edit
