/*
 * Checks which texts pass as mail addresses and as account names.
 */
#include "app/names.h"

#include <gtest/gtest.h>

namespace quenro {
namespace {

TEST(Names, MailAddresses) {
    for (const auto* text : {"a@b.c", " 茶@例.example\n"}) EXPECT_TRUE(looks_like_email(text)) << text;
    // The last would add a header line to a mail if it passed.
    for (const auto* text : {"", "@b.c", "a@", "a.b@c", "a@.b", "a@b.", "a@b@c.d", "a b@c.d", "a@b.c\r\nBcc:x"}) {
        EXPECT_FALSE(looks_like_email(text)) << text;
    }
}

TEST(Names, AccountNames) {
    EXPECT_TRUE(check_site_name("a1b"));
    // "admin" is well formed but refused all the same; the last name has 31 characters.
    for (const auto* name : {"", "ab", "1ab", "Anna", "a-b", "../a", "admin", "a234567890123456789012345678901"}) {
        EXPECT_FALSE(check_site_name(name)) << name;
    }
}

}  // namespace
}  // namespace quenro
