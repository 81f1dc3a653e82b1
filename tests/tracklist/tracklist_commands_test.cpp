// `trackferry scan` and `trackferry totals` run as a user runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "lame_mp3.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::run_program;
using testing_support::TempDir;

fs::path trackferry() {
    // Every run uses the program from the build tree.
    return testing_support::built_program("trackferry");
}

TEST(ScanCommand, PrintsWhatTheFolderCommandAddsInItsOrder) {
    TempDir dir;
    for (const char* file : {"Music/b.mp3", "Music/A.mid", "Music/c.MIDI", "Music/.cover.jpg",
                             "Music/Sub/d.mp3", "Music/.hidden/e.mp3"})
        dir.write(file, "x");

    const auto all = run_program(trackferry(), {"scan", "Music"}, dir.path());
    EXPECT_EQ(all.exit_code, 0);
    // Paths are printed as given on the command line. Files sort without regard to case, the
    // hidden file is listed, the hidden folder is skipped, and Sub comes after the folder's own
    // files.
    EXPECT_EQ(all.out, "Music/.cover.jpg\nMusic/A.mid\nMusic/b.mp3\nMusic/c.MIDI\nMusic/Sub/d.mp3\n");
    EXPECT_EQ(all.err, "");

    const auto some = run_program(
        trackferry(), {"scan", "--only", "midi,mp3", dir.path().string() + "/Music/"}, dir.path());
    EXPECT_EQ(some.exit_code, 0);
    const std::string music = dir.path().string() + "/Music/";
    EXPECT_EQ(some.out, music + "b.mp3\n" + music + "c.MIDI\n" + music + "Sub/d.mp3\n");
}

TEST(ScanCommand, RefusesBadArgumentsAndFoldersItCannotSearch) {
    TempDir dir;
    dir.write("file.mp3", "x");
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
    } refused[] = {
        {{"scan"}, 2},
        {{"scan", "a", "b"}, 2},
        {{"scan", ".", "--only", "aiff"}, 2},
        {{"scan", ".", "--only", ""}, 2},
        {{"scan", ".", "--only"}, 2},
        {{"scan", "missing"}, 3},
        {{"scan", "file.mp3"}, 3},
    };
    // Exit 2 means bad usage and exit 3 means a folder that cannot be searched, which includes a
    // plain file. Both print nothing on standard output and something on standard error.
    for (const auto& [arguments, exit_code] : refused) {
        const auto run = run_program(trackferry(), arguments, dir.path());
        EXPECT_EQ(run.exit_code, exit_code) << arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(TotalsCommand, PrintsTheTotalsLineOfAListAndItsEntries) {
    if (lame_mp3::find_on_path("lame").empty()) GTEST_SKIP() << "lame is not installed";
    TempDir dir;
    const auto song = lame_mp3::encode_file(dir / "Music", "song.mp3", 45, {"-b", "32"}, 16000);
    const auto other = lame_mp3::encode_file(dir / "Music", "other.mp3", 20, {"-b", "32"}, 16000);
    dir.write_sized("Music/big.wav", 2 * 1048576);
    dir.write("list.m3u", "#EXTM3U\nMusic/song.mp3\nMusic/missing.mp3\nMusic/big.wav\n");
    // The missing entries add no bytes, so the size is the two MP3s plus the 2 MiB WAV.
    const auto bytes = static_cast<long long>(fs::file_size(song) + fs::file_size(other)) + 2 * 1048576;

    const auto plain = run_program(
        trackferry(), {"totals", "--list", "list.m3u", "Music/other.mp3", "gone.mp3"}, dir.path());
    EXPECT_EQ(plain.exit_code, 0);
    char size[32];
    // The expected size uses %.2f with no thousands separator, which matches only while the total
    // stays below 1000 MB.
    std::snprintf(size, sizeof size, "%.2f MB", static_cast<double>(bytes) / 1048576.0);
    EXPECT_EQ(plain.out,
              "Altogether : 4 songs\nComplete Size: " + std::string(size) + "\nComplete Playtime: 1:5 min\n");
    EXPECT_EQ(plain.err, "");

    const auto json =
        run_program(trackferry(), {"totals", "--json", "--list", "list.m3u", "Music/other.mp3"}, dir.path());
    EXPECT_EQ(json.exit_code, 0);
    EXPECT_EQ(json.out, "{\"songs\":3,\"size_bytes\":" + std::to_string(bytes) + ",\"size_text\":\"" + size +
                            "\",\"playtime_seconds\":65,\"playtime_text\":\"1:5\"}\n");

    const auto empty = run_program(trackferry(), {"totals"}, dir.path());
    // With no entries there is no playtime line, since a zero playtime gives no text.
    EXPECT_EQ(empty.out, "Altogether : 0 songs\nComplete Size: 0.00 MB\n");
}

TEST(TotalsCommand, RefusesAListItCannotRead) {
    TempDir dir;
    const struct {
        std::vector<std::string> arguments;
        int exit_code;
        std::string err;
    } refused[] = {
        {{"totals", "--list", "gone.m3u"}, 3, "trackferry totals: cannot read the playlist gone.m3u: no such file\n"},
        {{"totals", "--list", "."}, 3, "trackferry totals: cannot read the playlist .: is a folder\n"},
        {{"totals", "--bogus"}, 2, "trackferry totals: unknown option --bogus\nTry 'trackferry totals --help'.\n"},
    };
    for (const auto& [arguments, exit_code, err] : refused) {
        const auto run = run_program(trackferry(), arguments, dir.path());
        // An unreadable list ends with exit 3 and an unknown option with exit 2. Each exact
        // message goes to standard error only.
        EXPECT_EQ(run.exit_code, exit_code) << arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

}  // namespace
