#pragma once
// Runs a built program as a separate process, the way a user starts it from a
// console, and keeps what it printed.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int exit_code = -1;  // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Starts `program` with `arguments` (passed as they are, no shell) in `working_folder`
// and waits for it to end.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& working_folder);

// A program of this build, found through TRACKFERRY_BIN_DIR.
std::filesystem::path built_program(const std::string& name);

}  // namespace testing_support
