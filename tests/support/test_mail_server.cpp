/*
 * Runs a Python script as a child process and learns from it through files in a scratch folder:
 * `port`, `log`, and one numbered JSON file in `inbox` for each mail. The constructor returns only
 * once the port is known, so the address can be used at once. Reading goes by a count of the mails
 * taken so far, which names the next file.
 */
#include "support/test_mail_server.h"

#include <csignal>
#include <stdexcept>

#include <fmt/format.h>

#include "json/json.h"
#include "support/results.h"
#include "support/scratch.h"
#include "support/test_server.h"

namespace quenro {
namespace {

ChildProcess start_script(const Path& folder, MailTls tls) {
    const auto* mode = tls == MailTls::None ? "none" : tls == MailTls::StartTls ? "starttls" : "implicit";
    return must(ChildProcess::start(
        {.words = {"/usr/bin/python3", MAIL_SERVER_SCRIPT, folder, mode}, .output = folder / "log"}));
}

std::vector<std::string> texts_of(const json::Value& list) {
    std::vector<std::string> texts;
    for (const auto& item : list.items()) texts.push_back(item.string_or());
    return texts;
}

}  // namespace

// The folder is declared before the process, so it exists when the script starts and is removed
// only after the script is gone.
TestMailServer::TestMailServer(MailTls tls)
    : tls_(tls), folder_(scratch_folder()), process_(start_script(folder_.path(), tls)) {
    const auto port_file = folder_.path() / "port";
    // An exit also ends the wait, so the file is checked again: a script that died without writing
    // it fails at once, with its log.
    if (!eventually([&] { return is_file(port_file) || process_.exit_status(); }) || !is_file(port_file)) {
        throw std::runtime_error("the mail server didn't start:\n" + must(read_file(folder_.path() / "log")));
    }
    address_ = "127.0.0.1:" + must(read_file(port_file));
}

TestMailServer::~TestMailServer() {
    // The script can't catch or delay this signal, so the wait that follows doesn't hang on it.
    process_.send_signal(SIGKILL);
    process_.wait();
}

std::map<std::string, std::string> TestMailServer::environment() const {
    const auto url = fmt::format("{}://{}{}", tls_ == MailTls::Implicit ? "smtps" : "smtp", address_,
                                 tls_ == MailTls::StartTls ? "?tls=required" : "");
    std::map<std::string, std::string> variables{{"QUENRO_SMTP", url},
                                                 {"QUENRO_MAIL_FROM", "Quenro Mail <mail@quenro.example>"}};
    if (tls_ != MailTls::None) variables["SSL_CERT_FILE"] = folder_.path() / "certificate.pem";
    return variables;
}

ReceivedMail TestMailServer::next() {
    if (!eventually([&] { return has_unread(); })) throw std::runtime_error("no mail came");
    const auto mail = must(json::parse(must(read_file(next_file()))));
    // Counted before the check for defects, so a malformed mail is used up and a later call goes
    // on to the one after it.
    ++taken_;
    if (!mail["defects"].items().empty()) throw std::runtime_error("a malformed mail came: " + json::write(mail));

    return {.from = mail["from"].string_or(),
            .from_name = mail["from_name"].string_or(),
            .to = mail["to"].string_or(),
            .reply_to = mail["reply_to"].string_or(),
            .subject = mail["subject"].string_or(),
            .body = mail["body"].string_or(),
            .header_names = texts_of(mail["header_names"]),
            .recipients = texts_of(mail["recipients"]),
            .greeting_name = mail["greeting_name"].string_or(),
            .login = mail["login"].string_or(),
            .encrypted = mail["encrypted"].bool_or()};
}

bool TestMailServer::has_unread() const {
    return is_file(next_file());
}

// With two mails taken this is "inbox/2.json": the script's numbers have to start at 0 and leave
// no gaps.
Path TestMailServer::next_file() const {
    return folder_.path() / "inbox" / fmt::format("{}.json", taken_);
}

}  // namespace quenro
