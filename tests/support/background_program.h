#pragma once
// A program a test starts in the background (a bus daemon, a media player)
// and that ends with the test: asked to end, then killed if it lingers.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

namespace testing_support {

struct BackgroundOptions {
    EnvironmentSettings environment;
    std::filesystem::path working_folder = ".";
    std::filesystem::path output;          // standard output and error go here; empty: /dev/null
    std::optional<uid_t> run_as;           // a user (and group of the same number) to run as, when root
};

class BackgroundProgram {
public:
    // Throws std::runtime_error when the program cannot be started.
    BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const BackgroundOptions& options);
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // True when the program ended within `timeout`.
    bool wait_for_exit(std::chrono::milliseconds timeout);
    // The exit code once the program ended normally; -1 when a signal ended it.
    std::optional<int> exit_code() const { return exit_code_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::optional<int> exit_code_;
};

}  // namespace testing_support
