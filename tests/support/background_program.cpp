/*
 * Starts a program in a forked child with its standard input from /dev/null, and its output and
 * errors appended to one file. The child optionally drops root to a given user before exec.
 * running() reaps the child without blocking and caches that it ended, so later calls need no
 * further waitpid. wait_for_exit polls running(). The destructor sends SIGTERM and escalates to
 * SIGKILL when the child outlives the grace period.
 */
#include "background_program.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace testing_support {

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                     const BackgroundOptions& options) {
    // argv is built before fork, so the child only makes system calls before exec.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string output = options.output.empty() ? std::string("/dev/null") : options.output.string();
    EnvironmentBlock environment(options.environment);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + program.string());
    if (pid_ == 0) {
        // Append mode lets several programs share one output file without overwriting each other.
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || in < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(out, STDERR_FILENO) < 0 || chdir(options.working_folder.c_str()) != 0)
            _exit(126);
        if (options.run_as && geteuid() == 0) {
            const uid_t user = *options.run_as;
            // Groups go first, then the group and then the user. Once setuid has dropped root, the
            // other two calls would be refused.
            if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(126);
        }
        execve(argv[0], argv.data(), environment.data());
        // Exit 127 is reached only if execve failed.
        _exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    // Three seconds are allowed for a clean exit, then SIGKILL and three seconds more.
    if (!wait_for_exit(std::chrono::seconds(3))) {
        kill(pid_, SIGKILL);
        wait_for_exit(std::chrono::seconds(3));
    }
}

bool BackgroundProgram::running() {
    if (ended_) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs and its pid once it ended, which also reaps it.
    const pid_t result = waitpid(pid_, &status, WNOHANG);
    if (result == pid_) exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An error, for example a child that was already reaped, also counts as ended. exit_code_ then
    // stays empty.
    if (result == pid_ || result < 0) ended_ = true;
    return !ended_;
}

bool BackgroundProgram::wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // running() is checked before the deadline, so a program that has already ended returns true
    // even with a zero timeout.
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testing_support
