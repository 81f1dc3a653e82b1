// "View MP3 Infos" from the track list's context menu.
#include <QAction>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "fake_seams.h"
#include "tags/tag_window.h"
#include "temp_dir.h"

namespace {

TEST(MainWindowTags, OneTagWindowPerSelectedEntryInListOrder) {
    testing_support::TempDir dir;
    testing_support::ScriptedDialogs dialogs;
    testing_support::RecordingShell shell;
    testing_support::CountingEventPump pump;
    testing_support::MemorySettingsStore settings;
    TForm1 window(app::AppEnvironment{dir / "zumarotrackferry", {}, dialogs, shell, pump, settings});

    std::vector<std::string> files;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        files.push_back(dir.write(name, "no audio").string());
    window.track_list().append(files);
    std::vector<std::string> shown;
    // Handed to the scripted dialogs as the answer for each modal window: it finds the tag window
    // open at that moment and records the path in its Edit1 field, so shown gets one path per
    // window, in the order the windows opened.
    const auto note_the_file = [&] {
        const auto* tag_window = window.findChild<Tmp3form1*>(QStringLiteral("mp3form1"));
        ASSERT_NE(tag_window, nullptr);
        shown.push_back(tag_window->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text().toStdString());
    };
    auto* view = window.findChild<QAction*>(QStringLiteral("ViewMP3Infos1"));

    view->trigger();
    EXPECT_TRUE(shown.empty()) << "nothing selected, nothing shown";

    // Given as 3, 0, 2 but expected back as files 0, 2 and 3: the windows follow list order, not
    // the order the selection was given in.
    window.track_list().set_selection({3, 0, 2});
    // Three answers for three selected entries, each used once.
    dialogs.window_answers.assign(3, note_the_file);
    view->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{files[0], files[2], files[3]}));
    EXPECT_EQ(dialogs.windows_shown, (std::vector<std::string>(3, "mp3form1")));
    EXPECT_EQ(window.findChild<Tmp3form1*>(), nullptr) << "each window is freed when closed";
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
