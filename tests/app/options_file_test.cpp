/*
 * Tests the options file. read_options_file turns three positional TRUE/FALSE lines, followed by
 * Key=Value lines, into app::Options; write_options_file writes the same layout with CRLF;
 * options_file_path picks where the file lives. The cases check that only an exact TRUE switches
 * an option on, that written options read back equal, how TargetDevice and the Advanced keys are
 * parsed, and that a pipe or an unwritable path raises std::system_error. The path cases put the
 * file beside the executable while its folder is writable and otherwise in the user's folder.
 */
#include "app/options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "temp_dir.h"

namespace {

using testing_support::TempDir;

// Expected values for one file text. verify and replace_changed default to false, so cases that
// predate those keys list only four values.
struct OptionsCase {
    const char* text;
    bool size_from_selection;
    bool internal_player;
    bool overwrite;
    bool safe_names;
    bool verify = false;
    bool replace_changed = false;
};

TEST(OptionsFile, OnlyExactTrueTurnsAnOptionOn) {
    // Lowercase true or a TRUE with spaces around it counts as off. A last line without a line
    // break is still read. Safe names keeps its default of on unless a SafeNames line says exactly
    // TRUE or FALSE. Key lines count only after the third line, with the key spelled exactly;
    // unknown keys are skipped. When lines two and three are both TRUE, only line three stays on.
    const OptionsCase cases[] = {
        // A file from before the key lines keeps "Safe names" on.
        {"TRUE\r\ntrue\r\nFALSE\r\n", true, false, false, true},
        {"FALSE\r\nTRUE\r\nFALSE\r\n", false, true, false, true},
        {"FALSE\nFALSE\nTRUE\n", false, false, true, true},
        {" TRUE\r\nTRUE \r\n\r\n", false, false, false, true},
        {"TRUE", true, false, false, true},  // missing positional lines are off
        {"", false, false, false, true},
        // The player options are one radio group and line 3 comes last.
        {"FALSE\r\nTRUE\r\nTRUE\r\n", false, false, true, true},
        {"TRUE\r\nFALSE\r\nFALSE\r\nTRUE\r\n", true, false, false, true},  // not a key line: ignored
        // Key lines after the third line.
        {"FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=FALSE\r\n", false, false, false, false},
        {"TRUE\nFALSE\nTRUE\nSafeNames=TRUE\n", true, false, true, true},
        {"FALSE\r\nFALSE\r\nFALSE\r\nLater=TRUE\r\nSafeNames=FALSE\r\nLast=1", false, false, false, false},
        {"FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=false\r\n", false, false, false, true},  // neither word
        {"FALSE\r\nFALSE\r\nFALSE\r\nSafeNamesX=FALSE\r\n", false, false, false, true},
        {"SafeNames=FALSE\r\nFALSE\r\nFALSE\r\n", false, false, false, true},  // a positional line
        // The copy checks: off unless their key line says TRUE, in any order.
        {"\r\n\r\n\r\nVerify=TRUE\r\nReplaceChanged=TRUE\r\n", false, false, false, true, true, true},
        {"\r\n\r\n\r\nReplaceChanged=TRUE\r\nSafeNames=FALSE\r\n", false, false, false, false, false, true},
        {"\r\n\r\n\r\nVerify=TRUE\r\nReplaceChanged=yes\r\n", false, false, false, true, true, false},
        {"Verify=TRUE\r\n\r\n\r\nVerify\r\n", false, false, false, true, false, false},
    };
    TempDir dir;
    // Each case overwrites the same file and reads it back, requiring the read to succeed before
    // any field is compared.
    for (const auto& c : cases) {
        const auto file = dir.write("zumarotrackferry.cfg", c.text);
        const auto options = app::read_options_file(file);
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->size_from_selection, c.size_from_selection) << c.text;
        EXPECT_EQ(options->internal_player, c.internal_player) << c.text;
        EXPECT_EQ(options->overwrite, c.overwrite) << c.text;
        EXPECT_EQ(options->safe_names, c.safe_names) << c.text;
        EXPECT_EQ(options->verify, c.verify) << c.text;
        EXPECT_EQ(options->replace_changed, c.replace_changed) << c.text;
    }
}

TEST(OptionsFile, MissingFileGivesNothing) {
    TempDir dir;
    // A missing file yields no options rather than an error, so the caller keeps its defaults.
    EXPECT_FALSE(app::read_options_file(dir / "zumarotrackferry.cfg").has_value());
}

TEST(OptionsFile, APipeUnderItsNameIsRefusedNotWaitedOn) {
    TempDir dir;
    // A FIFO under the options name would block a plain open until a writer appears; the reader
    // must throw instead.
    ASSERT_EQ(mkfifo((dir / "zumarotrackferry.cfg").c_str(), 0600), 0);
    EXPECT_THROW(app::read_options_file(dir / "zumarotrackferry.cfg"), std::system_error);
}

TEST(OptionsFile, WritesThreeLinesThenKeyLinesWithCrLf) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    // Only the first three fields are given, so safe names keeps its default of TRUE; all four key
    // lines are written even when off.
    app::write_options_file(file, {true, false, true});
    EXPECT_EQ(testing_support::read_file(file),
              "TRUE\r\nFALSE\r\nTRUE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n");
    // The fourth to sixth fields are safe names, verify and replace changed, as the key lines
    // show.
    app::write_options_file(file, {false, false, false, false, true, true});
    EXPECT_EQ(testing_support::read_file(file),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=FALSE\r\nVerify=TRUE\r\nReplaceChanged=TRUE\r\nRemoveWhatLeft=FALSE\r\n");
}

TEST(OptionsFile, WhatIsWrittenReadsBackTheSame) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    // Covers the positional flags, the empty default, a target device, the later flag, advanced
    // copy choices, hidden columns with file names only, and one hidden column alone; equality
    // must hold across every field.
    const app::Options cases[] = {{true, false, true, false, true, false},
                                  {false, true, false, true, false, true},
                                  {},
                                  {false, false, false, true, false, false, "Car stereo"},
                                  {false, false, false, true, false, true, "", true},
                                  {false, false, false, true, false, false, "Car stereo", false,
                                   app::AdvancedCopyOptions{"/media/stick 2", "", true, 2}},
                                  {false, false, false, true, false, false, "", false, {}, {"Artist", "Time"}, true},
                                  {false, false, false, true, false, false, "", false, {}, {"Format"}}};
    for (const auto& options : cases) {
        app::write_options_file(file, options);
        EXPECT_EQ(app::read_options_file(file), options) << testing_support::read_file(file);
    }
}

// The chosen "Target device" is a name; the first device, chosen when nothing
// else is, leaves its line out, so older files and programs are not surprised.
TEST(OptionsFile, TargetDeviceIsANamedKeyLine) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    // The name is written as is, spaces and brackets included.
    app::write_options_file(file, {false, false, false, true, false, false, "Kitchen radio (2)"});
    EXPECT_EQ(testing_support::read_file(file),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n"
              "TargetDevice=Kitchen radio (2)\r\n");

    const struct {
        const char* text;
        const char* target_device;
    } cases[] = {
        {"\r\n\r\n\r\nSafeNames=TRUE\r\n", ""},
        {"\r\n\r\n\r\nTargetDevice=Car stereo\r\nTargetDevice=Old MP3 player\r\n", "Car stereo"},
        {"\n\n\nVerify=TRUE\nTargetDevice= My = radio \n", " My = radio "},
        {"TargetDevice=Car stereo\r\n\r\n\r\n", ""},  // a positional line
        {"\r\n\r\n\r\ntargetdevice=Car stereo\r\n", ""},
    };
    for (const auto& c : cases) {
        const auto options = app::read_options_file(dir.write("zumarotrackferry.cfg", c.text));
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->target_device, c.target_device) << c.text;
    }
}

// Advanced copy's choices count only with a layout the dialog has, the rest
// of them may be missing; a name no line can hold is not written.
TEST(OptionsFile, AdvancedCopysChoicesNeedALayout) {
    TempDir dir;
    const struct {
        const char* text;
        std::optional<app::AdvancedCopyOptions> advanced_copy;
    } cases[] = {
        {"\r\n\r\n\r\nAdvancedTarget=/media/stick\r\nAdvancedPlaylist= mix.m3u\r\nAdvancedNumber=TRUE\r\n"
         "AdvancedLayout=2\r\n",
         app::AdvancedCopyOptions{"/media/stick", " mix.m3u", true, 2}},
        {"\r\n\r\n\r\nAdvancedLayout=0\r\n", app::AdvancedCopyOptions{"", "", false, 0}},
        {"\r\n\r\n\r\nAdvancedTarget=/media/stick\r\n", std::nullopt},
        {"\r\n\r\n\r\nAdvancedTarget=/media/stick\r\nAdvancedLayout=3\r\n", std::nullopt},
        {"\r\n\r\n\r\nAdvancedLayout=01\r\n", std::nullopt},
        {"AdvancedLayout=1\r\n\r\n\r\n", std::nullopt},  // a positional line
    };
    for (const auto& c : cases) {
        const auto options = app::read_options_file(dir.write("zumarotrackferry.cfg", c.text));
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->advanced_copy, c.advanced_copy) << c.text;
    }

    const auto file = dir / "zumarotrackferry.cfg";
    app::Options options;
    // The target holds a line break, so the whole advanced group is left out, not just the target,
    // and no TargetDevice line can slip into the file.
    options.advanced_copy =
        app::AdvancedCopyOptions{"/media/a\nTargetDevice=Car stereo", "mix.m3u", false, 1};
    app::write_options_file(file, options);
    EXPECT_EQ(testing_support::read_file(file),
              "FALSE\r\nFALSE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\n"
              "RemoveWhatLeft=FALSE\r\n");
}

TEST(OptionsFile, UnwritableFileThrowsWithItsPath) {
    TempDir dir;
    const auto file = dir / "zumarotrackferry.cfg";
    // A directory under the file's name makes opening for writing fail; the error's message must
    // contain the path.
    std::filesystem::create_directory(file);  // cannot be opened for writing, even by root
    try {
        app::write_options_file(file, {});
        FAIL() << "expected an error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
}

TEST(OptionsFile, BesideTheProgramWhileItsFolderIsWritableElseInTheUsersFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir / "portable");
    const auto user = dir / "home" / "Zumaro";
    const struct {
        std::filesystem::path executable;
        std::filesystem::path user_dir;
        std::filesystem::path expected;
    } cases[] = {
        {dir / "portable" / "zumarotrackferry", user, dir / "portable" / "zumarotrackferry.cfg"},
        {dir / "portable" / "program.exe", user, dir / "portable" / "program.cfg"},
        // A folder that cannot be written, even by root: it does not exist.
        {dir / "gone" / "zumarotrackferry", user, user / "zumarotrackferry.cfg"},
        {dir / "gone" / "zumarotrackferry", "", dir / "gone" / "zumarotrackferry.cfg"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::options_file_path(c.executable, c.user_dir), c.expected);
}

TEST(OptionsFile, ReadOnlyProgramFolderSendsTheFileToTheUsersFolder) {
    // Root bypasses permission bits, so a read-only folder would still be writable for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder, so no read-only one can be made here "
                        "(the missing folder above takes the same way)";
    TempDir dir;
    const auto program_dir = dir / "installed";
    std::filesystem::create_directory(program_dir);
    // Owner may list and enter the folder but not create files in it.
    std::filesystem::permissions(program_dir,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(app::options_file_path(program_dir / "zumarotrackferry", dir / "user"),
              dir / "user" / "zumarotrackferry.cfg");
    // Write permission is restored so the folder and its contents can be deleted again.
    std::filesystem::permissions(program_dir, std::filesystem::perms::owner_all);
}

TEST(OptionsFile, WritingCreatesTheUsersFolder) {
    TempDir dir;
    const auto file = dir / "config" / "Zumaro" / "zumarotrackferry.cfg";
    // Missing parent folders are created before the file is written.
    app::write_options_file(file, {false, true, false});
    EXPECT_EQ(testing_support::read_file(file),
              "FALSE\r\nTRUE\r\nFALSE\r\nSafeNames=TRUE\r\nVerify=FALSE\r\nReplaceChanged=FALSE\r\nRemoveWhatLeft=FALSE\r\n");
}

}  // namespace
