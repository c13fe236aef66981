#include "app/settings.h"

#include <map>

#include <gmock/gmock.h>

#include "support/results.h"
#include "support/scratch.h"

namespace quenro {
namespace {

using testing::HasSubstr;

// The refusal of a start with these variables; empty when it would start.
std::string refusal_of(const std::map<std::string, std::string>& variables) {
    const auto checked = check_settings([&](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    });
    return checked ? "" : checked.error().message;
}

// Mail needs both of its settings, so each of them is tried beside a sound other.
const std::map<std::string, std::string> mail_beside = {{"QUENRO_SMTP", "smtp://127.0.0.1:2525"},
                                                        {"QUENRO_MAIL_FROM", "sites@example.com"}};

TEST(Settings, EachVariableIsOneOfTheFormsThatItsTableAllows) {
    const auto scratch = scratch_folder();
    const auto certificates = scratch.path() / "certificates.pem";
    must(write_file(certificates, "a certificate"));

    const struct {
        std::string variable;
        std::vector<std::string> fits;
        std::vector<std::string> refused;
    } cases[] = {
        {"QUENRO_LISTEN",
         {"127.0.0.1:8793", "0.0.0.0:80", "[::1]:8793", "[::]:8793", " localhost:8793 "},
         {"8793", "127.0.0.1", "127.0.0.1:99999", "[::1]", "*:8793", "any:where:8793"}},
        {"QUENRO_PROXIES",
         {"10.0.0.2", "10.0.0.2, fd00::2", "[fd00::2]"},
         {"proxy.lan", "10.0.0.0/8", "10.0.0.2;10.0.0.3"}},
        {"QUENRO_DATA", {"data", "/var/lib/quenro/data", "my sites"}, {"data ", " /var/lib/quenro/data", "data\n"}},
        // The pages call the server's routes at the root of this address.
        {"QUENRO_PUBLIC_URL",
         {"https://sites.example.com", "http://127.0.0.1:8793/", " https://sites.example.com//"},
         {"sites.example.com", "ftp://sites.example.com", "https://", "https://example.com/?a=1",
          "https://example.com/#top", "https://example.com/quenro", "https://example.com/quenro/"}},
        {"QUENRO_SUBDOMAINS",
         {"sites.example.com", "Sites.example", "sites.localhost", "sites.example.com."},
         {"https://sites.example.com", "sites.example.com:80", "sites example"}},
        {"QUENRO_SIGNUP", {"open", "off", " off "}, {"closed", "Open", "no", "0"}},
        {"QUENRO_MAX_PROJECTS", {"0", "5", "4294967295"}, {"-1", "five", "4294967296", "2.5"}},
        {"QUENRO_USER_MB", {"200", "0"}, {"200MB", "-5"}},
        {"QUENRO_SMTP",
         {"smtps://user:pass@mail.example.com", "smtp://mail.example.com?tls=required", "smtp://127.0.0.1:2525",
          "smtps://mail.example.com/shop.example"},
         {"mail.example.com", "imap://mail.example.com", "smtp://mail.example.com?tls=maybe", "smtp://"}},
        {"QUENRO_MAIL_FROM", {"sites@example.com", "Quenro Mail <mail@quenro.example>"}, {"Quenro", "sites@"}},
        {"SSL_CERT_FILE",
         {certificates.string()},
         {(scratch.path() / "missing.pem").string(), scratch.path().string()}},
        // The calls add the API's own path, before which a proxy may put one of its own.
        {"QUENRO_STRIPE_URL",
         {"https://api.stripe.com", "http://127.0.0.1:9000/", "https://proxy.example/stripe"},
         {"api.stripe.com", "https://api.stripe.com/v1", "https://api.stripe.com/v1/"}},
        {"QUENRO_TURN",
         {"turn.example", "turn:relay.example:3478", "[2001:db8::1]:3478"},
         {"turn:relay.example:3478?transport=udp", "turn:", "relay.example:port"}},
        {"QUENRO_ANTHROPIC_URL",
         {"https://api.anthropic.com"},
         {"api.anthropic.com", "https://api.anthropic.com/v1", "https://api.anthropic.com/v1/messages"}},
        {"QUENRO_DAILY_DOLLARS", {"5", "0.06", "0"}, {"lots", "NaN", "inf", "-1", "$5"}},
        {"QUENRO_USER_DOLLARS", {"1", "0.021"}, {"NaN", "one"}},
        {"QUENRO_CLOUD", {"https://quenro.example", "http://127.0.0.1:8000"}, {"quenro.example"}},
        {"QUENRO_HOST_PORT", {"8930", "1"}, {"0", "65536", "eighty"}},
    };
    for (const auto& [variable, fits, refused] : cases) {
        const auto refusal_with = [&](const std::string& text) {
            auto variables = mail_beside;
            variables[variable] = text;
            return refusal_of(variables);
        };
        for (const auto& text : fits) EXPECT_EQ(refusal_with(text), "") << variable << " " << text;
        for (const auto& text : refused) {
            const auto said = refusal_with(text);
            EXPECT_THAT(said, testing::StartsWith(variable + " ")) << text;
            EXPECT_THAT(said, HasSubstr("it may be")) << variable << " " << text;
        }
    }
    // Texts of their own, that no check looks at.
    EXPECT_EQ(refusal_of({{"QUENRO_DNS", "Point a CNAME at sites.example.com"}, {"QUENRO_SIGNUP_CODE", "tea "}}), "");
}

TEST(Settings, TheRefusalSaysWhatTheTextIsAndMayBeButNeverShowsAMailPassword) {
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "closed"}}), R"(QUENRO_SIGNUP is "closed"; it may be open, code or off)");
    EXPECT_EQ(refusal_of({{"QUENRO_PUBLIC_URL", "sites.example.com"}}),
              R"(QUENRO_PUBLIC_URL is "sites.example.com"; it may be a web address that begins with http:// or )"
              "https://, without a path, ? or #, such as https://sites.example.com");
    const auto mail = refusal_of({{"QUENRO_SMTP", "smtp://quenro:hunter2@mail.example.com?tls=yes"}});
    EXPECT_THAT(mail, testing::AllOf(HasSubstr("QUENRO_SMTP isn't what it may be"), HasSubstr("?tls=required"),
                                     testing::Not(HasSubstr("hunter2"))));
    // A URL's password ends at its first "@".
    for (const auto* url : {"smtps://quenro:hunter@2@mail.example.com", "smtp://an@na:pw@mail.example.com/shop"}) {
        EXPECT_EQ(refusal_of({{"QUENRO_SMTP", url}, {"QUENRO_MAIL_FROM", "sites@example.com"}}),
                  "QUENRO_SMTP has an @ in its user or password, which is written there as %40 (its text isn't "
                  "shown, as it may hold a password)")
            << url;
    }
}

TEST(Settings, ASettingThatNeedsAnotherIsRefusedWithoutIt) {
    const auto scratch = scratch_folder();
    const auto key = scratch.path() / "key";
    must(write_file(key, " sk-ant-1\n"));
    must(write_file(scratch.path() / "blank", " \n"));
    const struct {
        std::map<std::string, std::string> variables;
        std::string refusal;
    } cases[] = {
        {{{"QUENRO_SMTP", "smtp://127.0.0.1:2525"}},
         "QUENRO_SMTP is set, but not QUENRO_MAIL_FROM, the sender of the mails"},
        {{{"QUENRO_MAIL_FROM", "sites@example.com"}},
         "QUENRO_MAIL_FROM is set, but not QUENRO_SMTP, the mail server that sends them"},
        {mail_beside, ""},
        // The assistant's key, from a file that can't be read or holds nothing.
        {{{"QUENRO_KEY_FILE", scratch.path() / "missing"}}, "couldn't read QUENRO_KEY_FILE ("},
        {{{"QUENRO_KEY_FILE", scratch.path()}}, "couldn't read QUENRO_KEY_FILE ("},
        {{{"QUENRO_KEY_FILE", scratch.path() / "blank"}}, "the file that QUENRO_KEY_FILE names is empty"},
        {{{"QUENRO_KEY_FILE", key}}, ""},
        // A key given itself is all the assistant reads.
        {{{"QUENRO_KEY_FILE", scratch.path() / "missing"}, {"ANTHROPIC_API_KEY", "sk-ant-2"}}, ""},
    };
    for (const auto& [variables, refusal] : cases) {
        const auto said = refusal_of(variables);
        if (refusal.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_THAT(said, testing::StartsWith(refusal));
        }
    }
}

TEST(Settings, TheModeCodeNeedsACode) {
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "code"}}),
              R"(QUENRO_SIGNUP is "code", but QUENRO_SIGNUP_CODE gives no invitation code)");
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "tea"}}), "");
}

}  // namespace
}  // namespace quenro
