// `trackferry read` run as a user runs it: the built program as a process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::run_program;
using testing_support::TempDir;

// Each test runs the executable the build produced, found through built_program.
std::filesystem::path trackferry() {
    return testing_support::built_program("trackferry");
}

TEST(ReadCommand, PrintsEntriesFormatAndMessages) {
    TempDir dir;
    dir.write("Music/a \"b\".mp3", "");
    // The list starts with a UTF-8 byte order mark, ends its lines with CR LF and writes its path
    // Windows-style, relative to Lists. missing.mp3 names no file.
    dir.write("Lists/mix.m3u", "\xEF\xBB\xBF#EXTM3U\r\n..\\Music\\a \"b\".mp3\r\nmissing.mp3\r\n");
    // Expected paths are built from the canonical folder because the program prints resolved
    // paths.
    const auto music = std::filesystem::canonical(dir / "Music").string();

    const auto json = run_program(
        trackferry(), {"read", "--json", "--app-dir", dir.path().string(), "Lists/mix.m3u"}, dir.path());
    EXPECT_EQ(json.exit_code, 0);
    // Only the existing song is listed, with its quotes escaped for JSON. The missing song is
    // dropped and is not reported for an M3U.
    EXPECT_EQ(json.out, "{\"format\":\"m3u\",\"entries\":[\"" + music +
                            "/a \\\"b\\\".mp3\"],\"missing_reported\":[]}\n");
    // The message goes to standard error while the exit code stays 0.
    EXPECT_EQ(json.err, "NOT a standard Winamp list\n");

    const auto plain =
        run_program(trackferry(), {"read", "--app-dir", dir.path().string(), "Lists/mix.m3u"}, dir.path());
    EXPECT_EQ(plain.exit_code, 0);
    // Without --json each entry is printed raw on a line of its own.
    EXPECT_EQ(plain.out, music + "/a \"b\".mp3\n");
}

TEST(ReadCommand, ReportsMissingFilesOfItunesExports) {
    TempDir dir;
    dir.write("Library.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<key>Location</key><string>file://localhost/nowhere/x%FF%09.mp3</string>\n");
    const auto run = run_program(trackferry(), {"read", "--json", "Library.xml"}, dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out,
              "{\"format\":\"itunes\",\"entries\":[\"/nowhere/x\\udcff\\u0009.mp3\"],"
              "\"missing_reported\":[\"/nowhere/x\\udcff\\u0009.mp3\"]}\n");
    EXPECT_EQ(run.err, "One or more files not exists\n");
}

TEST(ReadCommand, UnreadablePlaylistFailsWithTheReason) {
    TempDir dir;
    const auto run = run_program(trackferry(), {"read", "gone.m3u"}, dir.path());
    // An unreadable playlist gives exit code 3 and no standard output. The error names the path as
    // the user gave it.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "trackferry read: cannot read the playlist gone.m3u: no such file\n");
}

}  // namespace
