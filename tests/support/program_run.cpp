/*
 * Starts programs in forked child processes and collects their exit status and output. run_program
 * builds argv and the environment (an EnvironmentBlock) in the parent, so the child only changes
 * folder, redirects stdout and stderr into two anonymous temporary files, and calls execve. The
 * parent then waits and reads both files back. run_in_child forks for arbitrary code and returns
 * its exit status. find_on_path searches PATH, and built_program joins a name to
 * TRACKFERRY_BIN_DIR.
 */
#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// std::tmpfile makes a file with no name that disappears once it is closed. The File handle closes
// it with fclose when it goes out of scope.
File anonymous_file() {
    File file(std::tmpfile(), &std::fclose);
    if (!file) throw std::runtime_error("cannot create a file for the program's output");
    return file;
}

std::string contents(std::FILE* file) {
    // The child writes through a descriptor that shares the file offset, which leaves it at the
    // end. Rewinding is needed before the parent can read from the start.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    return text;
}

}  // namespace

EnvironmentBlock::EnvironmentBlock(const EnvironmentSettings& settings) {
    // An entry without '=' uses the whole entry as its name. Any variable named in settings is
    // dropped here and re-added below with its new value. A name given twice in settings is
    // appended twice.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        const std::string_view name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(settings.begin(), settings.end(),
                                          [&](const auto& setting) { return setting.first == name; });
        if (!replaced) entries_.emplace_back(entry);
    }
    for (const auto& [name, value] : settings) entries_.push_back(name + "=" + value);
    // Pointers are taken only once entries_ is complete, because growing the vector could move the
    // strings and leave the pointers dangling. The final nullptr ends the list, as execve
    // requires.
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    pointers_.push_back(nullptr);
}

ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& working_folder, const EnvironmentSettings& environment) {
    // Output goes to files rather than pipes, so a chatty program can never block on a full pipe.
    const File out = anonymous_file();
    const File err = anonymous_file();
    // execve takes non-const char pointers. The strings stay owned by program and arguments, which
    // outlive the child's exec.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    EnvironmentBlock environment_block(environment);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start " + program.string());
    if (child == 0) {
        // A failed chdir or dup2 exits with 126 and a failed execve exits with 127. A test sees
        // these as the program's own exit codes 126 and 127.
        if (chdir(working_folder.c_str()) != 0 || dup2(fileno(out.get()), STDOUT_FILENO) < 0 ||
            dup2(fileno(err.get()), STDERR_FILENO) < 0)
            _exit(126);
        execve(argv[0], argv.data(), environment_block.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("lost " + program.string());
    ProgramRun run;
    // A child ended by a signal, or one that stopped in any other abnormal way, reports -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both files are read only after the child has ended, so the output is complete.
    run.out = contents(out.get());
    run.err = contents(err.get());
    return run;
}

int run_in_child(const std::function<int()>& body) {
    const pid_t child = fork();
    // The body's return value becomes the child's exit status, of which the parent sees only the
    // low 8 bits. _exit skips the child's destructors and atexit handlers.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path == nullptr ? "" : path;
    while (!folders.empty()) {
        // Walks the colon-separated folders in order and returns the first executable match. For
        // example, "/usr/bin:/bin" tries /usr/bin/name, then /bin/name. An empty component yields
        // the relative path "name", which is checked against the current folder. An unset or empty
        // PATH gives an empty path.
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // Past the last folder, which has no colon, the min clamps the step so folders becomes
        // empty and the loop ends.
        folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    return {};
}

// The folder of the programs under test (set by the test registration).
std::filesystem::path built_program(const std::string& name) {
    const char* folder = std::getenv("TRACKFERRY_BIN_DIR");
    // Throws rather than returning a path that would point nowhere.
    if (folder == nullptr) throw std::runtime_error("TRACKFERRY_BIN_DIR is not set");
    return std::filesystem::path(folder) / name;
}

}  // namespace testing_support
