// `trackferry tags` run as a process on a file built in the test.
#include <gtest/gtest.h>

#include "id3v1_fixtures.h"
#include "id3v2_fixtures.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using namespace id3v1_fixtures;
using namespace id3v2_fixtures;
using namespace std::string_literals;
using testing_support::built_program;
using testing_support::run_program;
using testing_support::TempDir;

TEST(TagsCommand, ListsBothTagsFrameByFrame) {
    TempDir dir;
    // TIT2 is UTF-16 with the FF FE mark, so its size is 1 + 2 + 4 = 7. COMM is 1 + 3 + 2 + 5 = 11
    // bytes. PRIV gets 0x80 in its second flag byte.
    const std::string frames = frame3("TIT2",
                                      "\x01\xFF\xFE"
                                      "S\0o\0"s) +
                               frame3("COMM", "\0engd\0be\x07ll"s) + frame3("PRIV", "raw", 0, 0x80);
    // The tag is 10 header + 17 + 21 + 13 frame bytes + 10 padding = 71 bytes, as the listing
    // reports.
    const auto file = dir.write("a.mp3", id3_tag(3, frames, 10) + audio(300) + id3v1_block("Old", 3, 17));
    const auto run = run_program(built_program("trackferry"), {"tags", file.string()}, dir.path());
    EXPECT_EQ(run.exit_code, 0);
    // Each expected piece must appear in the output; the control byte 07 is printed escaped as
    // \x07.
    for (
        const std::string& line : {
            "ID3v1.1: read (result 0)\n  Title    \"Old\"\n"s,
            "  Track    3\n  Genre    \"Rock\"\n"s,
            "ID3v2: read (result 0)\n  version 2.3.0, 71 bytes with header, 10 bytes of padding\n"s,
            "  TIT2 size 7 flags 00 00 (Title/Songname/Content description): text \"So\"\n"s,
            "  COMM size 11 flags 00 00 (Comments): language \"eng\" description \"d\" text \"be\\x07ll\"\n"s,
            "  PRIV size 3 flags 00 80 (Private frame): compressed, encrypted or unknown flags: kept as stored\n"s,
        })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\nin\n" << run.out;

    // A tagless 50-byte file still exits 0 and reports each tag's failure with its result code.
    const auto plain = run_program(built_program("trackferry"),
                                   {"tags", dir.write("b.mp3", audio(50)).string()}, dir.path());
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_NE(plain.out.find("ID3v1: reading failed or the data ended early (result 6)\n"
                             "ID3v2: no tag (result 9)\n"),
              std::string::npos)
        << plain.out;
}

// A missing file gives exit code 3, an empty standard output and the message on standard error.
TEST(TagsCommand, MissingFileIsAnError) {
    TempDir dir;
    const auto run =
        run_program(built_program("trackferry"), {"tags", (dir / "missing.mp3").string()}, dir.path());
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("no such file"), std::string::npos);
}

}  // namespace
