#pragma once

#include "site/site.h"

namespace quenro {

// Never fails, and a second run changes nothing. Afterwards:
// - the layout and every page are well-formed trees that share no id, without `like` or `data`;
// - the layout holds a slot; there is a page; every page has a title, and a path and an id prefix of its own;
// - every table has an id, and every item an id of its own within its table;
// - `width` is set, and `lang` and `langs` hold only "en", "fa" and "zh";
// - `assets` holds only files that the site refers to.
void repair_site(Site& site);

}  // namespace quenro
