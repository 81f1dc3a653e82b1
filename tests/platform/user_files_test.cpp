// The user's folder for the files the program keeps, found from the environment.
#include "platform/user_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "program_run.h"

namespace {

TEST(UserFiles, TheDesktopsSettingsFolderElseHomeElseNone) {
    const struct {
        const char* config_home;  // nullptr: not set
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/me", "/cfg/Zumaro"},
        {"relative/cfg", "/home/me", "/home/me/.config/Zumaro"},  // ignored, as the desktop does
        {"", "/home/me", "/home/me/.config/Zumaro"},
        {nullptr, "/home/me", "/home/me/.config/Zumaro"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // The environment is changed in a child, so this process keeps its own.
        const int code = testing_support::run_in_child([&] {
            const auto set = [](const char* name, const char* value) {
                value ? setenv(name, value, 1) : unsetenv(name);
            };
            set("XDG_CONFIG_HOME", c.config_home);
            set("HOME", c.home);
            return platform::user_files_dir() == std::filesystem::path(c.expected) ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << (c.config_home ? c.config_home : "(unset)") << " "
                           << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
