/*
 * Wraps the operating system's random source, OpenSSL and Argon2 in functions that take and give
 * strings. Tokens and password salts both come from `random_bytes`, and tokens and SHA-256 digests
 * are both spelled out by `hex_lower`. Failing to produce a value throws, while a check that fails
 * answers false.
 */
#include "base/crypto.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sys/random.h>

namespace quenro {
namespace {

constexpr size_t token_bytes = 24;

constexpr uint32_t argon2_passes = 2;
constexpr uint32_t argon2_memory_kib = 19'456;
constexpr uint32_t argon2_lanes = 1;
constexpr size_t argon2_salt_bytes = 16;
constexpr size_t argon2_hash_bytes = 32;

const unsigned char* as_unsigned(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}
unsigned char* as_unsigned_output(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

}  // namespace

std::string random_bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t filled = 0; filled < count;) {
        // getrandom may give fewer bytes than asked, or be interrupted by a signal, so the loop
        // goes on from `filled` until the string is full.
        const auto got = ::getrandom(&bytes[filled], count - filled, 0);
        if (got < 0 && errno != EINTR) throw std::runtime_error("random bytes");
        if (got > 0) filled += static_cast<size_t>(got);
    }
    return bytes;
}

std::string random_token() {
    std::string token;
    hex_lower(random_bytes(token_bytes), token);
    return token;
}

void hex_lower(std::string_view bytes, std::string& text) {
    constexpr std::string_view digits = "0123456789abcdef";
    for (const char byte : bytes) {
        // A plain char may be negative, which would be no index. Byte 0xAF is 175: 175 / 16 = 10
        // gives "a" and 175 % 16 = 15 gives "f".
        const auto value = static_cast<uint8_t>(byte);
        text += digits[value / 16];
        text += digits[value % 16];
    }
}

std::string sha256_hex(std::string_view bytes) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    if (SHA256(as_unsigned(bytes), bytes.size(), as_unsigned_output(digest)) == nullptr) {
        throw std::runtime_error("SHA-256 isn't available");
    }
    std::string hex;
    hex_lower(digest, hex);
    return hex;
}

std::string hmac_sha1(std::string_view key, std::string_view message) {
    std::string code(SHA_DIGEST_LENGTH, '\0');
    if (HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), as_unsigned(message), message.size(),
             as_unsigned_output(code), nullptr) == nullptr) {
        throw std::runtime_error("HMAC-SHA1 isn't available");
    }
    return code;
}

bool secrets_equal(std::string_view a, std::string_view b) {
    // The sizes come first because CRYPTO_memcmp reads `a.size()` bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hash_password(std::string_view password) {
    const auto salt = random_bytes(argon2_salt_bytes);
    // The text holds the parameters, then 16 salt bytes as 22 characters and 32 hash bytes as 43:
    // 97 in all, plus the closing NUL.
    std::array<char, 128> encoded{};
    const int status =
        argon2id_hash_encoded(argon2_passes, argon2_memory_kib, argon2_lanes, password.data(), password.size(),
                              salt.data(), salt.size(), argon2_hash_bytes, encoded.data(), encoded.size());
    if (status != ARGON2_OK) throw std::runtime_error(argon2_error_message(status));
    return encoded.data();
}

bool verify_password(std::string_view password, const std::string& stored_hash) {
    // The closing "$" keeps "$argon2i" from matching an "$argon2id$" hash. Anything else is tried
    // as Argon2id. Passes, memory and lanes are read from the stored text, so hashes made under
    // other constants still verify.
    const auto type = stored_hash.starts_with("$argon2i$")   ? Argon2_i
                      : stored_hash.starts_with("$argon2d$") ? Argon2_d
                                                             : Argon2_id;
    return argon2_verify(stored_hash.c_str(), password.data(), password.size(), type) == ARGON2_OK;
}

}  // namespace quenro
