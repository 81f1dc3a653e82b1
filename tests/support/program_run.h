#pragma once
// Runs a built program as a separate process, the way a user starts it from a
// console, and keeps what it printed.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int exit_code = -1;  // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Variables set for a started program on top of the test's own environment.
using EnvironmentSettings = std::vector<std::pair<std::string, std::string>>;

// The test's own environment with `settings` applied, built before a fork
// so the child only has to call execve.
class EnvironmentBlock {
public:
    explicit EnvironmentBlock(const EnvironmentSettings& settings);
    char** data() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// Starts `program` with `arguments` (passed as they are, no shell) in `working_folder`
// and waits for it to end.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& working_folder, const EnvironmentSettings& environment = {});

// Runs `body` in a forked child process and returns its exit code (-1 when a
// signal ended it), so a test can change limits or mounts that must not
// outlive it.
int run_in_child(const std::function<int()>& body);

// The full path of a program on PATH; empty when there is none.
std::filesystem::path find_on_path(const std::string& name);

// A program of this build, found through TRACKFERRY_BIN_DIR.
std::filesystem::path built_program(const std::string& name);

}  // namespace testing_support
