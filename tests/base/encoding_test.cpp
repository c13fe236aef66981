#include <gmock/gmock.h>

#include "base/base64.h"
#include "base/clock.h"
#include "base/crypto.h"

namespace quenro {
namespace {

TEST(Base64, RoundTripsEveryPadding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xFF\0\xFE\xFB", 4), "/wD++w=="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64_encode(bytes), text);
        EXPECT_EQ(base64_decode(text), bytes);
    }
}

TEST(Base64, OnlyTheLenientReaderTakesSloppyText) {
    for (const auto* text : {"Zg", "Zh==", "Z g=", "Zg==\n", "Z=g="}) {
        EXPECT_EQ(base64_decode(text), std::nullopt) << text;
        EXPECT_EQ(base64_decode_lenient(text), "f") << text;
    }
}

TEST(Crypto, MatchesPublishedVectors) {
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    std::string code;
    hex_lower(hmac_sha1("Jefe", "what do ya want for nothing?"), code);
    EXPECT_EQ(code, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Crypto, VerifiesOnlyThePasswordThatWasHashed) {
    const auto hash = hash_password("pass\u00E9");
    EXPECT_THAT(hash, testing::StartsWith("$argon2id$v=19$m=19456,t=2,p=1$"));
    EXPECT_NE(hash, hash_password("pass\u00E9"));

    EXPECT_TRUE(verify_password("pass\u00E9", hash));
    EXPECT_FALSE(verify_password("passe", hash));
    EXPECT_FALSE(verify_password("", ""));
    EXPECT_FALSE(verify_password("!owner", "!owner"));
}

TEST(Dates, AreInUtc) {
    EXPECT_EQ(day_key(1709251199), "2024-02-29");
    EXPECT_EQ(http_date(1709251200), "Fri, 01 Mar 2024 00:00:00 GMT");
}

}  // namespace
}  // namespace quenro
