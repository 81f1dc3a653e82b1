// `trackferry info` on real MP3 files made by an encoder, run as a user runs it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "id3v1_fixtures.h"
#include "lame_mp3.h"
#include "mpeg_fixtures.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

// Seven seconds of a stereo 16-bit 44100 Hz WAV: a rising tone, so the encoder has something to code.
std::string seven_second_wav() {
    // The period in samples is 200 / (1 + i / 20000): 200 for the first 20000 frames, then 100,
    // and so on, so the pitch rises in steps. Values run from -10000 to 9900, and both channels
    // carry the same sample.
    return lame_mp3::wav(44100 * 7, [](std::uint32_t i) {
        const auto sample = static_cast<std::int16_t>(((i * (1 + i / 20000)) % 200) * 100 - 10000);
        return std::pair{sample, sample};
    });
}

// Reads one value out of the one-line JSON by text search, with the key matched together with its
// quotes and colon. A quoted value comes back without its quotes and with escapes as written. Any
// other value runs to the next comma or brace, so "Bitrate":192, gives "192".
std::string field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t start = json.find(key);
    if (start == std::string::npos) return "<missing>";
    const std::size_t value = start + key.size();
    if (json[value] == '"') return json.substr(value + 1, json.find('"', value + 1) - value - 1);
    return json.substr(value, json.find_first_of(",}", value) - value);
}

// Puts the info subcommand ahead of the arguments and runs the built trackferry, passing `folder`
// on to run_program.
testing_support::ProgramRun run_info(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& folder) {
    std::vector<std::string> all{"info"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return testing_support::run_program(testing_support::built_program("trackferry"), all, folder);
}

// The empty file's name holds the byte 0xE9, which is not UTF-8, yet the file is still printed.
// The missing name and the folder each get one stderr line in argument order, and the run exits
// with 3.
TEST(InfoCommandArguments, NamesThatAreNoReadableFileAreReportedAndTheOthersPrinted) {
    testing_support::TempDir dir;
    dir.write("caf\xE9.mp3", "");
    std::filesystem::create_directory(dir / "folder");
    const auto mixed = run_info({"--json", "gone.ogg", "caf\xE9.mp3", "folder"}, dir.path());
    EXPECT_EQ(mixed.exit_code, 3);
    EXPECT_EQ(mixed.out,
              "{\"FilePath\":\"caf\\udce9.mp3\",\"FileName\":\"caf\\udce9.mp3\",\"Directory\":\"\","
              "\"FileSize\":0,\"Artist\":\"\",\"Title\":\"caf\\udce9.mp3\",\"Album\":\"\",\"Year\":\"\","
              "\"Genre\":\"\",\"Comment\":\"\",\"Duration\":0,\"Bitrate\":0,\"Vbr\":true,"
              "\"ChannelMode\":\"Unknown\",\"Samplerate\":-1,\"Format\":\"\",\"Version\":0,\"Layer\":0,"
              "\"FirstHeaderPosition\":-1,\"Frames\":0,\"Valid\":false}\n");
    EXPECT_EQ(mixed.err, "trackferry info: gone.ogg: no such file\ntrackferry info: folder: is a folder\n");

    // Text output shows the undecodable byte and the control byte as \x escapes, and a file
    // without frames still exits with 0.
    dir.write("caf\xE9\x1B.mp3", "");
    const auto text = run_info({"caf\xE9\x1B.mp3"}, dir.path());
    EXPECT_EQ(text.exit_code, 0);
    EXPECT_NE(text.out.find("\nFileName: caf\\xE9\\x1B.mp3\n"), std::string::npos) << text.out;

    // No file name, --json alone, or an unknown option each give exit code 2, empty stdout and a
    // message on stderr.
    for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--json"},
                                  std::vector<std::string>{"--bogus", "song.mp3"}}) {
        const auto refused = run_info(arguments, dir.path());
        EXPECT_EQ(refused.exit_code, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err, "");
    }
}

TEST(InfoCommandArguments, AFileWithoutReadPermissionIsNamedSo) {
    testing_support::TempDir dir;
    std::filesystem::permissions(dir.write("locked.mp3", "x"), std::filesystem::perms::none);
    std::filesystem::path program = testing_support::built_program("trackferry");
    std::vector<std::string> arguments{"info", "locked.mp3"};
    if (::geteuid() == 0) {
        // The administrator may read any file; without that right a locked file stays locked.
        arguments.insert(arguments.begin(), {"--bounding-set=-dac_override,-dac_read_search", "--", program.string()});
        // setpriv runs the original trackferry command given after --, with the two capabilities
        // that bypass file permissions dropped from its bounding set.
        program = "/usr/bin/setpriv";
    }
    const auto run = testing_support::run_program(program, arguments, dir.path());
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "trackferry info: locked.mp3: permission denied\n");
}

TEST(InfoCommandArguments, TextFieldsEndAtTheFirstNulByte) {
    testing_support::TempDir dir;
    // An eight-byte title with a NUL after "Old"; the explicit string_view length keeps the bytes
    // past the NUL.
    std::string tag = id3v1_fixtures::id3v1_block(std::string_view("Old\0Name", 8), 0, 13);
    // Offset 93 is "TAG" plus the 30-byte title, artist and album fields, so the four year bytes
    // become NUL.
    tag.replace(93, 4, 4, '\0');  // the year field, as taggers leave it empty
    dir.write("nul.mp3", mpeg_fixtures::cbr_frames(6) + tag);
    const auto json = run_info({"--json", "nul.mp3"}, dir.path());
    EXPECT_EQ(field(json.out, "Title"), "Old") << json.out;
    EXPECT_EQ(field(json.out, "Year"), "") << json.out;
    const auto text = run_info({"nul.mp3"}, dir.path());
    EXPECT_NE(text.out.find("\nTitle: Old\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nYear: \n"), std::string::npos) << text.out;
}

// SetUp skips the test when lame is not found on the PATH; otherwise it writes tone.wav for encode
// to read.
class InfoCommand : public testing::Test {
protected:
    void SetUp() override {
        lame_ = lame_mp3::find_on_path("lame");
        if (lame_.empty()) GTEST_SKIP() << "lame is not installed";
        dir_.write("tone.wav", seven_second_wav());
    }

    // The lame command line is --quiet, the given options, tone.wav, then the output name.
    // Returning the name lets the call nest inside info_json.
    std::string encode(const std::string& name, std::vector<std::string> options) {
        options.insert(options.begin(), "--quiet");
        options.push_back("tone.wav");
        options.push_back(name);
        EXPECT_EQ(testing_support::run_program(lame_, options, dir_.path()).exit_code, 0);
        return name;
    }

    std::string info_json(const std::string& file) {
        const auto run = run_info({"--json", file}, dir_.path());
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    testing_support::TempDir dir_;
    std::filesystem::path lame_;
};

TEST_F(InfoCommand, ConstantBitrateFileWithTags) {
    const std::string json =
        info_json(encode("cbr.mp3", {"-b", "192", "--add-id3v2", "--tt", "Caf\xC3\xA9 Song", "--ta", "Artist",
                                     "--tl", "Album", "--ty", "2004", "--tg", "Rock", "--tc", "Note"}));
    const std::pair<const char*, const char*> expected[] = {
        {"Title", "Café Song"}, {"Artist", "Artist"},    {"Album", "Album"}, {"Year", "2004"},
        {"Genre", "Rock"},      {"Comment", "Note"},     {"Bitrate", "192"}, {"Vbr", "false"},
        {"Duration", "7"},      {"Samplerate", "44100"}, {"Valid", "true"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(field(json, name), value) << name;
    EXPECT_NE(field(json, "FirstHeaderPosition"), "0");  // behind the ID3v2 tag
}

TEST_F(InfoCommand, VariableBitrateFileIsMeasuredFromItsXingHeader) {
    const std::string json = info_json(encode("vbr.mp3", {"-V", "2", "--id3v1-only", "--tt", "Title"}));
    EXPECT_EQ(field(json, "Title"), "Title");
    EXPECT_EQ(field(json, "Vbr"), "true");
    // 7 s of audio: 269 frames of 1152 samples, and the whole seconds of the
    // average bitrate's playtime.
    EXPECT_EQ(field(json, "Frames"), "269");
    const int duration = std::stoi(field(json, "Duration"));
    // 269 x 1152 / 44100 is 7.03 s. Because the whole seconds are taken through a rounded average
    // bitrate, 6 is accepted as well as 7.
    EXPECT_TRUE(duration == 6 || duration == 7) << duration;
    // Any value above 32 kbit/s, the lowest MPEG-1 Layer III rate, is accepted, which rules out 0
    // or an unmeasured bitrate.
    EXPECT_GT(std::stoi(field(json, "Bitrate")), 32);
    EXPECT_EQ(field(json, "FirstHeaderPosition"), "0");
}

}  // namespace
