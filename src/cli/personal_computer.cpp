/*
 * Finds the folder for a personal computer's data, and starts the system's opener for web
 * addresses.
 */
#include "cli/personal_computer.h"

#include "base/environment.h"

namespace quenro {
namespace {

// The first variable found wins. With just HOME=/home/me, the folder is
// /home/me/.local/share/quenro.
Result<Path> choose_data_folder() {
    if (const auto given = environment_text("QUENRO_DESKTOP_DATA")) return Path(*given);
    if (const auto data_home = environment_text("XDG_DATA_HOME")) return Path(*data_home) / "quenro";
    if (const auto home = environment_text("HOME")) return Path(*home) / ".local/share/quenro";
    return fail("there is no home folder; name a folder for the data in QUENRO_DESKTOP_DATA");
}

}  // namespace

Result<Path> personal_data_folder() {
    // Made absolute, so that a relative setting keeps its meaning if the working folder changes
    // later.
    auto folder = std::filesystem::absolute(TRY(choose_data_folder()));
    TRY(in_context("couldn't make the data folder " + folder.string(), make_folder(folder, Readers::OwnerOnly)));
    return folder;
}

Result<ChildProcess> start_opener(const std::string& url) {
    return ChildProcess::start({.words = {"xdg-open", url}});
}

}  // namespace quenro
