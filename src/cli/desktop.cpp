#include <chrono>

#include <fmt/format.h>

#include "app/data_folder.h"
#include "app/settings.h"
#include "base/clock.h"
#include "base/environment.h"
#include "base/text.h"
#include "cli/commands.h"
#include "cli/personal_computer.h"

namespace quenro {
namespace {

constexpr const char* application_browsers[] = {
    "microsoft-edge", "microsoft-edge-stable", "google-chrome", "google-chrome-stable", "chromium", "chromium-browser"};

// A browser that fails sooner than this never showed its window.
constexpr std::chrono::seconds time_to_open(10);

// Returns once the window is closed, and tells whether there was one.
bool show_in_application_window(const char* browser, const std::string& url, const Path& profile) {
    const auto started = Clock::now();
    // With a profile of its own it is a process of its own too, which ends with its window.
    auto process = ChildProcess::start({.words = {browser, "--app=" + url, "--user-data-dir=" + profile.string(),
                                                  "--no-first-run", "--no-default-browser-check"}});
    return process && (process->wait() == 0 || Clock::now() - started > time_to_open);
}

}  // namespace

Result<void> run_desktop(Arguments /*arguments*/) {
    TRY(check_setting("QUENRO_CLOUD", environment_text));
    const auto cloud = environment_text("QUENRO_CLOUD").value_or(std::string(hosted_service_url));
    const auto url = fmt::format("{}/app", trim_end(trim(cloud), "/"));

    const auto profile = TRY(personal_data_folder()) / browser_profile_dir_name;
    for (const auto* browser : application_browsers) {
        if (show_in_application_window(browser, url, profile)) return {};
    }

    if (auto opener = start_opener(url); opener && opener->wait() == 0) return {};
    return fail(fmt::format("couldn't start a browser; open {} in yours, or install Chromium, Chrome or Edge", url));
}

}  // namespace quenro
