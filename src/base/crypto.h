#pragma once

#include <string>
#include <string_view>

namespace quenro {

// From the operating system's random source. There is no fallback: if that fails, this throws.
std::string random_bytes(size_t count);
// 24 random bytes as 48 hex digits.
std::string random_token();

// Appends two lower-case hex digits for each byte.
void hex_lower(std::string_view bytes, std::string& text);

std::string sha256_hex(std::string_view bytes);
// The 20 bytes of the code, not its hex.
std::string hmac_sha1(std::string_view key, std::string_view message);

// Takes as long wherever the two differ.
bool secrets_equal(std::string_view a, std::string_view b);

// Argon2id in PHC string form. These two take about 20 ms and 19 MiB, so a server runs them on its slow pool.
std::string hash_password(std::string_view password);
// False also when `stored_hash` isn't an Argon2 PHC string.
bool verify_password(std::string_view password, const std::string& stored_hash);

}  // namespace quenro
