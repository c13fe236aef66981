/*
 * Reads the address and the key from the environment at each call and keeps nothing, so a changed
 * variable or key file counts from the next call on.
 */
#include "ai/api_access.h"

#include "base/environment.h"
#include "base/files.h"
#include "base/text.h"

namespace quenro::ai {
namespace {

std::optional<Path> key_file() {
    // A named file is final: if it can't be read, the one in the home directory isn't tried.
    if (const auto named = environment_text("QUENRO_KEY_FILE")) return *named;

    for (const char* variable : {"HOME", "USERPROFILE"}) {
        if (const auto home = environment_text(variable)) return Path(*home) / ".quenro/anthropic-key";
    }
    return std::nullopt;
}

}  // namespace

std::string claude_url() {
    const auto url = environment_text("QUENRO_ANTHROPIC_URL").value_or("https://api.anthropic.com");
    return std::string(trim_end(trim(url), "/"));
}

std::optional<std::string> claude_key() {
    if (const auto key = environment_text("ANTHROPIC_API_KEY")) return std::string(trim(*key));

    const auto file = key_file();
    if (!file) return std::nullopt;
    const auto text = read_file(*file);
    // An unusable file counts as no key, without saying why.
    if (!text || !is_utf8(*text) || is_blank(*text)) return std::nullopt;
    return std::string(trim(*text));
}

}  // namespace quenro::ai
