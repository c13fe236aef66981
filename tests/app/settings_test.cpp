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
         {"127.0.0.1:8793", "0.0.0.0:80", "[::1]:8793", " localhost:8793 "},
         {"8793", "127.0.0.1", "127.0.0.1:99999", "[::1]"}},
        {"QUENRO_PROXIES",
         {"10.0.0.2", "10.0.0.2, fd00::2", "[fd00::2]"},
         {"proxy.lan", "10.0.0.0/8", "10.0.0.2;10.0.0.3"}},
        {"QUENRO_PUBLIC_URL",
         {"https://sites.example.com", "http://127.0.0.1:8793/", "https://example.com/quenro"},
         {"sites.example.com", "ftp://sites.example.com", "https://", "https://example.com/?a=1",
          "https://example.com/#top"}},
        {"QUENRO_SUBDOMAINS",
         {"sites.example.com", "Sites.example", "sites.localhost"},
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
        {"QUENRO_STRIPE_URL", {"https://api.stripe.com", "http://127.0.0.1:9000/"}, {"api.stripe.com"}},
        {"QUENRO_TURN",
         {"turn.example", "turn:relay.example:3478", "[2001:db8::1]:3478"},
         {"turn:relay.example:3478?transport=udp", "turn:", "relay.example:port"}},
        {"QUENRO_ANTHROPIC_URL", {"https://api.anthropic.com"}, {"api.anthropic.com"}},
        {"QUENRO_DAILY_DOLLARS", {"5", "0.06", "0"}, {"lots", "NaN", "inf", "-1", "$5"}},
        {"QUENRO_USER_DOLLARS", {"1", "0.021"}, {"NaN", "one"}},
        {"QUENRO_CLOUD", {"https://quenro.example", "http://127.0.0.1:8000"}, {"quenro.example"}},
        {"QUENRO_HOST_PORT", {"8930", "1"}, {"0", "65536", "eighty"}},
    };
    for (const auto& [variable, fits, refused] : cases) {
        for (const auto& text : fits) EXPECT_EQ(refusal_of({{variable, text}}), "") << variable << " " << text;
        for (const auto& text : refused) {
            const auto said = refusal_of({{variable, text}});
            EXPECT_THAT(said, testing::StartsWith(variable + " ")) << text;
            EXPECT_THAT(said, HasSubstr("it may be")) << variable << " " << text;
        }
    }
    // Texts of their own, that no check looks at.
    EXPECT_EQ(refusal_of({{"QUENRO_DNS", "Point a CNAME at sites.example.com"}, {"QUENRO_DATA", "anywhere"}}), "");
}

TEST(Settings, TheRefusalSaysWhatTheTextIsAndMayBeButNeverShowsAMailPassword) {
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "closed"}}), R"(QUENRO_SIGNUP is "closed"; it may be open, code or off)");
    EXPECT_EQ(refusal_of({{"QUENRO_PUBLIC_URL", "sites.example.com"}}),
              R"(QUENRO_PUBLIC_URL is "sites.example.com"; it may be a web address that begins with http:// or )"
              "https://, such as https://sites.example.com");
    const auto mail = refusal_of({{"QUENRO_SMTP", "smtp://quenro:hunter2@mail.example.com?tls=yes"}});
    EXPECT_THAT(mail, testing::AllOf(HasSubstr("QUENRO_SMTP isn't what it may be"), HasSubstr("?tls=required"),
                                     testing::Not(HasSubstr("hunter2"))));
}

TEST(Settings, TheModeCodeNeedsACode) {
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "code"}}),
              R"(QUENRO_SIGNUP is "code", but QUENRO_SIGNUP_CODE gives no invitation code)");
    EXPECT_EQ(refusal_of({{"QUENRO_SIGNUP", "code"}, {"QUENRO_SIGNUP_CODE", "tea"}}), "");
}

}  // namespace
}  // namespace quenro
