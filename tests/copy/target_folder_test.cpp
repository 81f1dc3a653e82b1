#include "copy/target_folder.h"

#include <gtest/gtest.h>

#include "fake_seams.h"
#include "temp_dir.h"

namespace {

using testing_support::ScriptedDialogs;
using testing_support::TempDir;

TEST(SelectFolder, RemembersTheChoiceAndKeepsItOnCancel) {
    TempDir dir;
    ScriptedDialogs dialogs;
    std::string folder;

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
    std::string folder = (dir / "removed").string();

    dialogs.folders = {std::nullopt};
    copy::select_folder(dialogs, copy::select_folder_prompt, folder);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(dialogs.preselected, (std::vector<std::string>{""}));
}

}  // namespace
