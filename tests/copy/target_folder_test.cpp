/*
 * Tests how a target folder is chosen and made ready through the dialog seam. select_folder asks
 * for a folder and keeps or drops the remembered one. target_folder_ready asks before it creates a
 * missing folder. ScriptedDialogs hands out queued answers and records each prompt, preselection
 * and message, so each case checks both the result and exactly what the person was shown.
 */
#include "copy/target_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "exfat_stick.h"
#include "fake_seams.h"
#include "platform/file_system_type.h"
#include "temp_dir.h"

namespace {

using testing_support::ScriptedDialogs;
using testing_support::TempDir;

TEST(SelectFolder, RemembersTheChoiceAndKeepsItOnCancel) {
    TempDir dir;
    ScriptedDialogs dialogs;
    std::string folder;

    // The first pick returns the temporary folder and the second, nullopt, plays a cancel, so the
    // queue covers both calls in order.
    dialogs.folders = {dir.path().string(), std::nullopt};
    copy::select_folder(dialogs, copy::select_folder_prompt, folder);
    EXPECT_EQ(folder, dir.path().string());

    // Cancelling while a folder is remembered goes on with that folder.
    copy::select_folder(dialogs, copy::select_folder_prompt, folder);
    EXPECT_EQ(folder, dir.path().string());
    EXPECT_EQ(dialogs.folder_prompts, (std::vector<std::string>{"Select folder", "Select folder"}));
}

TEST(SelectFolder, ForgetsAFolderThatIsGoneBeforeAsking) {
    TempDir dir;
    ScriptedDialogs dialogs;
    // The remembered path is never created, so it is already gone when select_folder runs.
    std::string folder = (dir / "removed").string();

    dialogs.folders = {std::nullopt};
    copy::select_folder(dialogs, copy::select_folder_prompt, folder);
    EXPECT_EQ(folder, "");
    // The dialog opened with an empty preselection, so the stale path was dropped before asking,
    // not after.
    EXPECT_EQ(dialogs.preselected, (std::vector<std::string>{""}));
}

// A missing target folder is made only when the person agrees; where it
// would lie on this computer's own disk rather than on a drive (a stick's
// mount point with no stick in it), the question says so.
TEST(TargetFolderReady, AsksBeforeMakingAFolderAndSaysWhenItIsOnNoDrive) {
    namespace fs = std::filesystem;
    TempDir dir;
    const testing_support::ExfatStick stick(dir);
    const std::string on_no_drive =
        " is not on a mounted drive: the copies would go to this computer's own disk. "
        "Create it anyway?";
    const struct {
        const char* what;
        std::string target;
        std::string question;
        seams::MessageAnswer answer;
        bool made;
    } cases[] = {
        {"a folder on the system disk", (dir / "disk/Music").string(),
         (dir / "disk/Music").string() + on_no_drive, seams::MessageAnswer::No, false},
        {"a folder on the system disk, made anyway", (dir / "disk/Music").string(),
         (dir / "disk/Music").string() + on_no_drive, seams::MessageAnswer::Yes, true},
        {"a stick's mount point without its stick", "/media/trackferry-no-such-stick/Music",
         "/media/trackferry-no-such-stick/Music" + on_no_drive, seams::MessageAnswer::No, false},
        {"a folder on a mounted drive", (stick / "Music/Pop").string(),
         "The folder " + (stick / "Music/Pop").string() + " does not exist. Create it?",
         seams::MessageAnswer::Yes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases on the stick need a mounted exFAT stick. When ExfatStick gives a reason it is not
        // available, the case is skipped, not failed.
        if (c.target.starts_with(stick.path().string()) && !stick.why_not().empty()) {
            std::cout << "skipped: " << stick.why_not() << "\n";
            continue;
        }
        // The system-disk cases only hold when the temporary folder shares the file system of /.
        // Otherwise it lies on another drive and the question would differ.
        if (c.target.starts_with(dir.path().string()) && !platform::same_file_system(dir.path(), "/")) {
            std::cout << "skipped: the temporary folder is not on the file system of /\n";
            continue;
        }
        ScriptedDialogs dialogs;
        dialogs.answers = {c.answer};
        EXPECT_EQ(copy::target_folder_ready(dialogs, c.target), c.made);
        // Exactly one question must be shown per case, and it must offer Yes and No.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.question);
        EXPECT_EQ(dialogs.shown[0].buttons, seams::MessageButtons::YesNo);
        // The folder exists afterwards exactly when the answer was Yes, which matches the returned
        // flag.
        EXPECT_EQ(fs::is_directory(c.target), c.made);
    }
}

}  // namespace
