#include "app/options_file.h"

#include <gtest/gtest.h>

#include <system_error>

#include "temp_dir.h"

namespace {

using testing_support::TempDir;

struct OptionsCase {
    const char* text;
    bool size_from_selection;
    bool internal_player;
    bool overwrite;
};

TEST(OptionsFile, OnlyExactTrueTurnsAnOptionOn) {
    const OptionsCase cases[] = {
        {"TRUE\r\ntrue\r\nFALSE\r\n", true, false, false},
        {"FALSE\r\nTRUE\r\nFALSE\r\n", false, true, false},
        {"FALSE\nFALSE\nTRUE\n", false, false, true},
        {" TRUE\r\nTRUE \r\n\r\n", false, false, false},
        {"TRUE", true, false, false},  // missing lines are off
        {"", false, false, false},
        // The player options are one radio group and line 3 comes last.
        {"FALSE\r\nTRUE\r\nTRUE\r\n", false, false, true},
        {"TRUE\r\nFALSE\r\nFALSE\r\nTRUE\r\n", true, false, false},  // lines after the third ignored
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto file = dir.write("zumarotrackferry.cfg", c.text);
        const auto options = app::read_options_file(file);
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->size_from_selection, c.size_from_selection) << c.text;
        EXPECT_EQ(options->internal_player, c.internal_player) << c.text;
        EXPECT_EQ(options->overwrite, c.overwrite) << c.text;
    }
}

TEST(OptionsFile, MissingFileGivesNothing) {
    TempDir dir;
    EXPECT_FALSE(app::read_options_file(dir / "zumarotrackferry.cfg").has_value());
}

TEST(OptionsFile, WritesThreeLinesWithCrLf) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    app::write_options_file(file, {true, false, true});
    EXPECT_EQ(testing_support::read_file(file), "TRUE\r\nFALSE\r\nTRUE\r\n");
}

TEST(OptionsFile, UnwritableFileThrowsWithItsPath) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    std::filesystem::create_directory(file);  // cannot be opened for writing, even by root
    try {
        app::write_options_file(file, {});
        FAIL() << "expected an error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
}

TEST(OptionsFile, NameIsTheProgramWithCfg) {
    EXPECT_EQ(app::options_file_path("/opt/tf/zumarotrackferry"), "/opt/tf/zumarotrackferry.cfg");
    EXPECT_EQ(app::options_file_path("/opt/tf/program.exe"), "/opt/tf/program.cfg");
}

}  // namespace
