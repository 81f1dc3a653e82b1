// "Make ISO from Target" driven headless: the save dialog answered by script,
// the image written on the worker while the window runs its events.
#include <QProgressBar>

#include <algorithm>
#include <set>

#include "disc/qt_iso_image_job.h"
#include "main_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using seams::FilePick;
using testing_support::TempDir;

class MakeIsoTest : public testing_support::MainWindowFixture {
protected:
    // Remembers the song-count caption before the job starts so idle() can check that it comes
    // back. The save-dialog answer has to be queued before the trigger, because the dialog takes
    // its answer from dialogs_.file_picks when it opens.
    void make_iso(const fs::path& chosen) {
        caption_before_ = label("Label1");
        dialogs_.file_picks.push_back(FilePick{{chosen.string()}, 1});
        trigger("MakeISOfromTarget1");
    }
    // Every outcome of a run (finish, cancel, failure) ends in a shown dialog, so the first entry
    // in dialogs_.shown marks the end of the background job.
    bool ended() { return wait_for([&] { return !dialogs_.shown.empty(); }); }
    // The window is at rest again only when all three hold: the status label is empty, the
    // progress bar is hidden, and Label1 shows the caption it had before the job.
    bool idle() {
        return label("Label18").empty() && !child<QProgressBar>("ProgressBar1")->isVisible() &&
               label("Label1") == caption_before_;
    }

    // Lists only the top-level names in the scratch folder, which is enough to see whether an
    // image or a leftover partial file was written next to the target folder.
    std::set<std::string> work_files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_.path())) names.insert(entry.path().filename().string());
        return names;
    }

    TempDir work_;
    std::string caption_before_;
};

TEST_F(MakeIsoTest, DoesNothingBeforeATargetWasChosen) {
    open_window();
    trigger("MakeISOfromTarget1");  // an unscripted dialog would fail the test
    // Without a target folder, the command returns before it asks for a file name.
    EXPECT_TRUE(dialogs_.file_requests.empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(MakeIsoTest, WritesTheImageWithProgressThenSaysFinish) {
    work_.write("target/Album/01 A song.mp3", "song");
    open_window().show();
    window_->set_target_folder((work_ / "target").string());
    // Tracks the highest value the bar ever reached, so the test can check that it ran all the way
    // to disc::IsoImageJob::progress_steps.
    int furthest = 0;
    QObject::connect(child<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged, window_.get(),
                     [&](int value) { furthest = std::max(furthest, value); });
    make_iso(work_ / "music");  // typed without extension

    ASSERT_EQ(dialogs_.file_requests.size(), 1u);
    EXPECT_EQ(dialogs_.file_requests[0].default_name, "playlist.iso");
    EXPECT_EQ(label("Label18"), "Create ISO, please wait");
    EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isVisible());
    EXPECT_EQ(label("Label1"), "Break copy");  // where a click cancels
    trigger("MakeISOfromTarget1");              // no second image meanwhile: no second dialog
    EXPECT_EQ(dialogs_.file_requests.size(), 1u);

    ASSERT_TRUE(ended());
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"Finish"}));
    EXPECT_EQ(dialogs_.shown[0].kind, "message");
    EXPECT_TRUE(fs::is_regular_file(work_ / "music.iso"));
    EXPECT_EQ(furthest, disc::IsoImageJob::progress_steps);
    EXPECT_TRUE(idle());
}

TEST_F(MakeIsoTest, AClickOnTheSongCountCancelsAndLeavesNoImage) {
    fs::create_directories(work_ / "target");
    fs::resize_file(work_.write("target/long.mp3", ""), 256u << 20);  // sparse: quick to make, long to image
    open_window().show();
    window_->set_target_folder((work_ / "target").string());
    make_iso(work_ / "music.iso");
    // While the job runs, Label1 reads "Break copy", and this click on it cancels the image.
    QTest::mouseClick(child<QLabel>("Label1"), Qt::LeftButton);

    ASSERT_TRUE(ended());
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"Break copy"}));
    // Only the target folder is left: neither music.iso nor a partial image survives the cancel.
    EXPECT_EQ(work_files(), (std::set<std::string>{"target"}));
    EXPECT_TRUE(idle());
}

TEST_F(MakeIsoTest, AFailureIsShownAndLeavesNoImage) {
    open_window();
    // A target folder that does not exist makes the job fail, and the error text has to name that
    // path.
    window_->set_target_folder((work_ / "removed since").string());
    make_iso(work_ / "music.iso");

    ASSERT_TRUE(ended());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, "error");
    EXPECT_NE(dialogs_.shown[0].text.find("removed since"), std::string::npos) << dialogs_.shown[0].text;
    EXPECT_TRUE(work_files().empty());
    EXPECT_TRUE(idle());

    // Cancelling the save dialog writes nothing.
    dialogs_.file_picks.push_back(std::nullopt);
    // The queued std::nullopt answers the dialog as cancelled, so no second job starts and no
    // further dialog appears.
    trigger("MakeISOfromTarget1");
    EXPECT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(idle());
}

}  // namespace
