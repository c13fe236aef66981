#pragma once

#include <map>
#include <string>

#include "base/files.h"

namespace quenro {

// The variables with which a server under test resolves names by `hosts_file` alone, a hosts file's text that the
// test writes ("192.168.1.1 router.example"): no other name is known. Addresses still resolve to themselves.
std::map<std::string, std::string> own_resolver(const Path& hosts_file);

}  // namespace quenro
