/*
 * Pairs the library to preload with the hosts file it answers from.
 */
#include "support/own_resolver.h"

namespace quenro {

std::map<std::string, std::string> own_resolver(const Path& hosts_file) {
    return {{"LD_PRELOAD", RESOLVER_LIBRARY}, {"QUENRO_TEST_HOSTS", hosts_file.string()}};
}

}  // namespace quenro
