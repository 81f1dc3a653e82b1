// The track list as a table: the entry, then columns from each file's audio
// summary, read in the background for the rows asked for.
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ffmpeg_songs.h"
#include "lame_mp3.h"
#include "temp_dir.h"
#include "tracklist/qt_track_list_model.h"

namespace {

using testing_support::TempDir;
using tracklist::TrackListModel;

class TrackListTable : public testing::Test {
protected:
    void SetUp() override {
        if (lame_mp3::find_on_path("lame").empty()) GTEST_SKIP() << "lame is not installed";
        if (const std::string missing = testing_support::ffmpeg_missing(); !missing.empty())
            GTEST_SKIP() << missing;
        mp3_ =
            lame_mp3::encode_file(files_.path(), "song.mp3", 5,
                                  {"-b", "32", "--tt", "Évangile", "--ta", "Band", "--tl", "Record"}, 16000)
                .string();
        flac_ = testing_support::make_ffmpeg_song(files_, {"tone.flac", "flac", 2}).string();
    }

    // Every cell of a row as the view shows it once its columns are read.
    std::vector<std::string> row(int number) {
        (void)model_.index(number, TrackListModel::TitleColumn).data();  // asks for it
        EXPECT_TRUE(QTest::qWaitFor([&] { return model_.has_columns(number); })) << number;
        std::vector<std::string> cells;
        for (int column = 0; column < model_.columnCount(); ++column)
            cells.push_back(model_.index(number, column).data().toString().toStdString());
        return cells;
    }

    TempDir files_;
    std::string mp3_;
    std::string flac_;
    tracklist::TrackList list_;
    TrackListModel model_{list_};
};

TEST_F(TrackListTable, ColumnsComeFromEachFilesSummary) {
    const std::string text = files_.write("notes.txt", "not audio").string();
    const std::string cut_flac = files_.write("cut.flac", "fLaC\0\0\0\x22").string();
    const std::string missing = (files_ / "gone.mp3").string();
    const struct {
        std::string entry;
        std::vector<std::string> cells;
    } cases[] = {
        {mp3_, {mp3_, "Évangile", "Band", "Record", "0:05", "MP3"}},
        {flac_, {flac_, "Tone Poem", "The Sines", "Frequencies", "0:02", "FLAC"}},
        {text, {text, "", "", "", "", ""}},
        {cut_flac, {cut_flac, "", "", "", "", ""}},
        {missing, {missing, "", "", "", "", ""}},
    };
    for (const auto& c : cases) list_.append(c.entry);
    for (int number = 0; number < static_cast<int>(std::size(cases)); ++number)
        EXPECT_EQ(row(number), cases[number].cells) << cases[number].entry;

    std::vector<std::string> headers;
    for (int column = 0; column < model_.columnCount(); ++column)
        headers.push_back(
            model_.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    EXPECT_EQ(headers, (std::vector<std::string>{"Path", "Title", "Artist", "Album", "Time", "Format"}));
}

TEST_F(TrackListTable, ARowFollowsItsEntry) {
    list_.append(std::vector<std::string>{mp3_, flac_});
    ASSERT_EQ(row(0)[TrackListModel::FormatColumn], "MP3");
    ASSERT_EQ(row(1)[TrackListModel::FormatColumn], "FLAC");

    // A move rewrites both rows: each shows the columns of its new entry.
    list_.set_selection({1});
    ASSERT_TRUE(list_.move_selected_up());
    EXPECT_EQ(row(0)[TrackListModel::TitleColumn], "Tone Poem");
    EXPECT_EQ(row(1)[TrackListModel::TitleColumn], "Évangile");

    // A file whose tags changed is read again when the window says so.
    lame_mp3::encode_file(files_.path(), "song.mp3", 5, {"-b", "32", "--tt", "Renamed"}, 16000);
    model_.read_again({mp3_});
    EXPECT_EQ(row(1)[TrackListModel::TitleColumn], "Renamed");

    // The entry column shows the file name alone when asked to.
    model_.set_file_names_only(true);
    EXPECT_EQ(row(0)[TrackListModel::EntryColumn], "tone.flac");
    EXPECT_EQ(model_.headerData(TrackListModel::EntryColumn, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Name"));
}

// A long list reads only the rows asked for and the few after them.
TEST_F(TrackListTable, ReadsOnlyAroundTheRowsAskedFor) {
    std::vector<std::string> entries;
    // Every odd row a file of its own (missing), every even row the same song.
    for (int i = 0; i < 2000; ++i) entries.push_back(i % 2 == 0 ? mp3_ : (files_ / std::to_string(i)).string());
    list_.append(entries);
    EXPECT_EQ(row(1001)[TrackListModel::FormatColumn], "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model_.has_columns(1017); }));
    EXPECT_EQ(row(1002)[TrackListModel::FormatColumn], "MP3");
    EXPECT_FALSE(model_.has_columns(999));
    EXPECT_FALSE(model_.has_columns(1019));
}

}  // namespace
