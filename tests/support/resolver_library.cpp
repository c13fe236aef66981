// Loaded into the server under test with LD_PRELOAD, this is its network's name server: getaddrinfo answers a name
// from the hosts file that QUENRO_TEST_HOSTS names ("192.168.1.1 router.example vm.box"), and knows no other name, so
// that no test asks the machine's real one. Addresses, and names without that variable, go to the C library.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <netdb.h>
#include <strings.h>

namespace {

using Lookup = int(const char*, const char*, const addrinfo*, addrinfo**);

Lookup* real_lookup() {
    static auto* const real = reinterpret_cast<Lookup*>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    return real;
}

// The addresses that the file gives the name, in its order.
std::vector<std::string> addresses_of(const char* file_name, const char* name) {
    std::vector<std::string> addresses;
    std::ifstream file(file_name);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string address;
        std::string named;
        words >> address;
        while (words >> named) {
            if (::strcasecmp(named.c_str(), name) == 0) addresses.push_back(address);
        }
    }
    return addresses;
}

bool is_numeric(const char* host, const char* service, const addrinfo* hints) {
    addrinfo numeric{};
    if (hints != nullptr) numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const bool is = real_lookup()(host, service, &numeric, &found) == 0;
    if (is) ::freeaddrinfo(found);
    return is;
}

}  // namespace

extern "C" int getaddrinfo(const char* host, const char* service, const addrinfo* hints, addrinfo** found) {
    const char* file = std::getenv("QUENRO_TEST_HOSTS");
    if (file == nullptr || host == nullptr || ::strcasecmp(host, "localhost") == 0 ||
        is_numeric(host, service, hints)) {
        return real_lookup()(host, service, hints, found);
    }

    // Each address is looked up as a number, and the lists are chained: the C library frees them node by node.
    addrinfo numeric{};
    if (hints != nullptr) numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    *found = nullptr;
    addrinfo** end = found;
    for (const auto& address : addresses_of(file, host)) {
        addrinfo* more = nullptr;
        if (real_lookup()(address.c_str(), service, &numeric, &more) != 0) continue;
        *end = more;
        while (*end != nullptr) end = &(*end)->ai_next;
    }
    return *found != nullptr ? 0 : EAI_NONAME;
}
