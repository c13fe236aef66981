#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/result.h"

namespace quenro {

struct Launch {
    // The program, looked up on PATH unless it holds a "/", and its arguments. No shell sees them.
    std::vector<std::string> words;
    // Variables on top of our own.
    std::map<std::string, std::string> environment{};
    // A file that takes both its standard output and its standard error; without one it shares ours.
    Path output{};
};

// A program that we started. It reads no input, and is left running when this goes.
class ChildProcess {
public:
    static Result<ChildProcess> start(const Launch& launch);

    // The exit status, or 128 plus the number of the signal that ended it.
    int wait();
    // The same without waiting; nothing while it runs.
    std::optional<int> exit_status();
    void send_signal(int signal_number) const;

    int id() const { return id_; }

private:
    explicit ChildProcess(int id) : id_(id) {}

    void reap(int options);

    int id_;
    std::optional<int> status_;
};

}  // namespace quenro
