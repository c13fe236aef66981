/*
 * Turns the program's words into one call from a table of commands, and its outcome into an exit
 * status. The second word picks the command; without one, the program's file name does. A request
 * for help is answered first; then the name, the number of arguments and the command's own check
 * are tested in that order, and the first misuse found is printed with the usage line. The command
 * runs after all of these have passed.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/number.h"
#include "base/text.h"
#include "cli/commands.h"

namespace quenro {
namespace {

constexpr int failure_status = 1;
constexpr int wrong_use_status = 2;

struct Command {
    std::string_view name;
    // As the usage line shows them, optional ones in brackets: "KEY OUT [WEB]".
    std::string_view parameters;
    Result<void> (*run)(Arguments);
    // What is wrong with the arguments, before anything runs; nothing when they are fine.
    std::optional<std::string> (*misuse)(Arguments) = nullptr;

    size_t most() const { return split_words(parameters).size(); }
    // Each optional parameter has one "[", so "KEY_OR_FILE OUT [WEB]" gives 3 at most and 1
    // bracket, thus 2 at least; "[PORT] [WEB]" gives 0.
    size_t fewest() const { return most() - static_cast<size_t>(std::ranges::count(parameters, '[')); }
};

// What is wrong with the number of arguments; nothing when the command takes that many.
std::optional<std::string> count_misuse(const Command& command, Arguments arguments) {
    if (arguments.size() > command.most()) return "too many arguments";
    if (arguments.size() < command.fewest()) {
        const auto words = split_words(command.parameters);
        // Names just the missing required parameters: `html` with one argument skips 1 word and
        // takes 2 - 1 = 1, which gives "html needs OUT". This relies on optional parameters coming
        // last in the table.
        return fmt::format("{} needs {}", command.name,
                           join(std::span(words).subspan(arguments.size(), command.fewest() - arguments.size()), " "));
    }
    return std::nullopt;
}

std::optional<std::string> not_a_folder(std::string_view name, Arguments arguments, size_t position) {
    // An argument that was left out is no misuse, since the folder is optional.
    if (position >= arguments.size() || is_folder(Path(arguments[position]))) return std::nullopt;
    return fmt::format("{} is \"{}\", which is no folder; it may be the folder of the front end, such as web", name,
                       arguments[position]);
}

std::optional<std::string> serve_misuse(Arguments arguments) {
    // An argument that is there must parse as 16 bits, so "65536" is refused here instead of
    // falling back to the default port.
    if (!arguments.empty() && !parse_integer<uint16_t>(arguments[0])) {
        return fmt::format("PORT is \"{}\"; it may be a whole number from 0 to 65535", arguments[0]);
    }
    return not_a_folder("WEB", arguments, 1);
}

std::optional<std::string> export_misuse(Arguments arguments) {
    return not_a_folder("WEB", arguments, 2);
}

const std::vector<Command> commands = {
    {.name = "serve", .parameters = "[PORT] [WEB]", .run = run_serve, .misuse = serve_misuse},
    {.name = "host", .run = run_host},
    {.name = "desktop", .run = run_desktop},
    {.name = "templates", .run = run_templates},
    {.name = "json", .parameters = "KEY", .run = run_json},
    {.name = "html", .parameters = "KEY_OR_FILE OUT [WEB]", .run = run_html, .misuse = export_misuse},
    {.name = "react", .parameters = "KEY_OR_FILE OUT [WEB]", .run = run_react, .misuse = export_misuse},
    {.name = "vision", .parameters = "PICTURE OUT.json [NOTE]", .run = run_vision},
};

std::string usage() {
    std::vector<std::string> forms;
    for (const auto& command : commands)
        forms.emplace_back(trim(fmt::format("{} {}", command.name, command.parameters)));
    return "usage: quenro " + join(forms, " | ");
}

int wrong_use(std::string_view misuse) {
    log_line(stderr, "quenro: ", misuse);
    log_line(stderr, "", usage());
    return wrong_use_status;
}

bool asks_for_help(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

// For a program that is started with a double click.
std::string_view command_by_file_name(const Path& program) {
    // Letter case doesn't matter: a file called "Quenro-Server" runs `host`, and any name without
    // "server" runs `desktop`.
    return ascii_lower(program.filename().native()).contains("server") ? "host" : "desktop";
}

// Catches what a command throws, so that it is reported and gives status 1 like a returned
// failure, rather than ending the program.
Result<void> run(const Command& command, Arguments arguments) try {
    return command.run(arguments);
} catch (const std::exception& error) {
    return fail(error.what());
}

}  // namespace

int run_command_line(std::span<const std::string_view> words) {
    const bool is_named = words.size() > 1;
    const auto name = is_named ? words[1] : command_by_file_name(words.empty() ? "" : words[0]);
    const auto arguments = is_named ? words.subspan(2) : Arguments();

    if (asks_for_help(name)) {
        log_line(stdout, "", usage());
        return 0;
    }
    const auto command = std::ranges::find(commands, name, &Command::name);
    if (command == commands.end()) return wrong_use(fmt::format("there is no command \"{}\"", name));
    // The count comes before the command's own check and the run, as commands index their required
    // arguments without looking at the size.
    if (const auto misuse = count_misuse(*command, arguments)) return wrong_use(*misuse);
    if (const auto misuse = command->misuse ? command->misuse(arguments) : std::nullopt) return wrong_use(*misuse);

    const auto outcome = run(*command, arguments);
    if (outcome) return 0;
    log_line(stderr, "quenro: ", outcome.error().message);
    return failure_status;
}

}  // namespace quenro
