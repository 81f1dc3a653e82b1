// The user's device profiles read from profiles.ini, and how a profile is written there.
#include "devices/device_profile_file.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using devices::available_profiles;
using devices::DeviceProfile;
using testing_support::TempDir;

// Collects the profile names in list order, so assertions check both which profiles are offered
// and their order.
std::vector<std::string> names_of(const devices::ProfileList& list) {
    std::vector<std::string> names;
    for (const DeviceProfile& profile : list.profiles) names.push_back(profile.name);
    return names;
}

// The first built-in profile is the default: unset keys in a user section are expected to match
// it, as the phone and just-a-name cases show.
const DeviceProfile computer = devices::built_in_profiles()[0];

TEST(DeviceProfileFile, ReadsEveryKeyAndTakesTheDefaultsForTheRest) {
    TempDir dir;
    // The file uses CRLF endings, a comment line, mixed-case keys and values, and spaces around =
    // and commas, so the reader must trim and ignore case. Every key appears in the first section.
    const auto ini = dir.write("profiles.ini",
                               "; a stick for the kitchen radio\r\n"
                               "[Kitchen radio]\r\n"
                               "names = Device\r\n"
                               "MaxNameLength=40\r\n"
                               "asciinames=YES\r\n"
                               "FilesPerFolder=100\r\n"
                               "FolderDepth=3\r\n"
                               "TotalFiles=1000\r\n"
                               "TotalFolders=0\r\n"
                               "PlaylistText=windows-1252\r\n"
                               "PlaylistSeparator=\"\\\"\r\n"
                               "PlaylistExtension=.M3U\r\n"
                               "PlaylistSongsOnly=Yes\r\n"
                               "Tags=v2.3+v1\r\n"
                               "Pictures=baseline\r\n"
                               "PictureSize=16\r\n"
                               "Plays = MP3, wma ,Opus\r\n"
                               "ConvertTo=mp3\r\n"
                               "Quality=cbr256\r\n"
                               "[Phone with little room]\r\n"
                               "Pictures=remove\r\n"
                               "PlaylistExtension=.m3u8\r\n"
                               "[Just a name]\r\n");
    const devices::ProfileList list = available_profiles(ini);
    EXPECT_TRUE(list.messages.empty()) << testing::PrintToString(list.messages);
    // User profiles follow the three built-in ones in file order, so index 3 is the first user
    // section.
    ASSERT_EQ(names_of(list),
              (std::vector<std::string>{"Computer or phone", "Car stereo", "Old MP3 player", "Kitchen radio",
                                        "Phone with little room", "Just a name"}));

    DeviceProfile kitchen;
    kitchen.name = "Kitchen radio";
    kitchen.names = devices::NamesChoice::Device;
    kitchen.max_name_length = 40;
    kitchen.ascii_names = true;
    // TotalFolders=0 leaves that limit at zero, which the error messages call no limit, so the
    // initializer leaves it out.
    kitchen.limits = {.files_per_folder = 100, .depth = 3, .files = 1000};
    // The quoted backslash in PlaylistSeparator becomes the single character '\\', and .M3U is
    // stored in lower case as .m3u.
    kitchen.playlist = {devices::PlaylistText::Windows1252, '\\', ".m3u", true};
    kitchen.tags = {tags::TagForm::Id3v23WithId3v1, {tags::PictureRule::Baseline, 16}};
    kitchen.plays = devices::PlayedFormats()
                        .add(devices::AudioFormat::Mp3)
                        .add(devices::AudioFormat::Wma)
                        .add(devices::AudioFormat::Opus);
    kitchen.convert_to_mp3 = true;
    // Quality=cbr256 becomes a bitrate of 256, with the first two fields false and 0.
    kitchen.quality = {false, 0, 256};
    EXPECT_EQ(list.profiles[3], kitchen);

    // Starting from the first built-in profile and changing only the keys the section sets shows
    // that every other key took its default.
    DeviceProfile phone = computer;
    phone.name = "Phone with little room";
    phone.tags.render.pictures = tags::PictureRule::Remove;
    phone.playlist.extension = ".m3u8";
    EXPECT_EQ(list.profiles[4], phone);

    DeviceProfile just_a_name = computer;
    just_a_name.name = "Just a name";
    EXPECT_EQ(list.profiles[5], just_a_name);
}

TEST(DeviceProfileFile, ABadLineNamesItselfAndOnlyItsProfileIsLeftOut) {
    const struct {
        std::string lines;  // from line 5 on
        std::size_t bad_line;
        std::string what;
    } cases[] = {
        {"Names=sometimes", 5, "Names=sometimes: expected auto, device or keep"},
        {"MaxNameLength=-1", 5, "MaxNameLength=-1: expected a number (0: as long as the file system allows)"},
        {"FilesPerFolder=ten", 5, "FilesPerFolder=ten: expected a number (0: no limit)"},
        {"FolderDepth=3x", 5, "FolderDepth=3x: expected a number (0: no limit)"},
        {"TotalFiles=+5", 5, "TotalFiles=+5: expected a number (0: no limit)"},
        {"TotalFiles=99999999999999999999999", 5,
         "TotalFiles=99999999999999999999999: expected a number (0: no limit)"},
        {"TotalFolders=", 5, "TotalFolders=: expected a number (0: no limit)"},
        {"AsciiNames=true", 5, "AsciiNames=true: expected yes or no"},
        {"PlaylistText=latin1", 5, "PlaylistText=latin1: expected utf-8 or windows-1252"},
        {"PlaylistSeparator=|", 5, "PlaylistSeparator=|: expected / or \\"},
        {"PlaylistExtension=.pls", 5, "PlaylistExtension=.pls: expected .m3u or .m3u8"},
        {"Tags=v2.4", 5, "Tags=v2.4: expected as-is or v2.3+v1"},
        {"Pictures=small", 5, "Pictures=small: expected keep, baseline or remove"},
        {"PictureSize=15", 5, "PictureSize=15: expected a number of 16 or more"},
        {"Plays=mp3,,wma", 5,
         "Plays=mp3,,wma: expected any, or formats of mp3, wma, aac, flac, vorbis, opus, wav, alac separated "
         "by commas"},
        {"Plays=ogg", 5,
         "Plays=ogg: expected any, or formats of mp3, wma, aac, flac, vorbis, opus, wav, alac separated by "
         "commas"},
        {"ConvertTo=aac", 5, "ConvertTo=aac: expected mp3 or none"},
        {"Quality=V10", 5,
         "Quality=V10: expected V0 to V9, or CBR128, CBR160, CBR192, CBR224, CBR256 or CBR320"},
        {"Quality=CBR200", 5,
         "Quality=CBR200: expected V0 to V9, or CBR128, CBR160, CBR192, CBR224, CBR256 or CBR320"},
        {"Colour=red", 5, "unknown key \"Colour\""},
        {"PlaylistExtension=.m3u8\nFolderDepth=2\nPlaylistText=windows-1252", 5,
         "a .m3u8 playlist is UTF-8 text, not windows-1252"},
        {"\n\nFolderDepth=x", 7, "FolderDepth=x: expected a number (0: no limit)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // [Good] is a valid user profile that must still be offered after [Bad] fails, so a bad
        // line drops only its own profile.
        const auto ini =
            dir.write("profiles.ini", "[Good]\nFilesPerFolder=10\n[Bad]\n; line 4\n" + c.lines + "\n");
        const devices::ProfileList list = available_profiles(ini);
        EXPECT_EQ(list.messages,
                  (std::vector<std::string>{"profiles.ini, line " + std::to_string(c.bad_line) + ": " +
                                            c.what + "; the profile \"Bad\" is not offered"}))
            << c.lines;
        // Good is the last name: Bad is left out entirely, not offered with defaults.
        EXPECT_EQ(names_of(list).back(), "Good") << c.lines;
        EXPECT_EQ(devices::find_profile(list, "Bad"), nullptr) << c.lines;
        // A bad line only adds a message. The unreadable flag stays false because the file itself
        // was read.
        EXPECT_FALSE(list.unreadable);
    }
}

TEST(DeviceProfileFile, AProfileOfABuiltInNameReplacesItInItsPlace) {
    TempDir dir;
    // The first section matches a built-in name regardless of case and replaces that profile in
    // its slot, taking the section's spelling. The bad [Old MP3 player] leaves the built-in one in
    // place. The later [Car stereo] is only reported as a repeat and is not read.
    const auto ini =
        dir.write("profiles.ini",
                  "[car STEREO]\nFilesPerFolder=500\n"
                  "[Old MP3 player]\nFolderDepth=deep\n"  // bad: the built-in one stays
                  "[Car stereo]\nFilesPerFolder=7\n");    // a second section of the name is not read
    const devices::ProfileList list = available_profiles(ini);
    ASSERT_EQ(names_of(list),
              (std::vector<std::string>{"Computer or phone", "car STEREO", "Old MP3 player"}));
    DeviceProfile car = computer;
    car.name = "car STEREO";
    car.limits.files_per_folder = 500;
    EXPECT_EQ(list.profiles[1], car);
    // profiles[2] equals the built-in profile, so the failed section changed nothing.
    EXPECT_EQ(list.profiles[2], devices::built_in_profiles()[2]);
    EXPECT_EQ(
        list.messages,
        (std::vector<std::string>{
            "profiles.ini, line 4: FolderDepth=deep: expected a number (0: no limit); the profile \"Old MP3 "
            "player\" is not offered",
            "profiles.ini, line 5: the profile \"Car stereo\" again; only its first section is read"}));
}

TEST(DeviceProfileFile, AMissingFileAddsNothingAnUnreadableOneSaysSo) {
    TempDir dir;
    // A missing profiles.ini is normal: only the built-in profiles, no message, and not
    // unreadable.
    const devices::ProfileList missing = available_profiles(dir / "profiles.ini");
    EXPECT_EQ(missing.profiles, devices::built_in_profiles());
    EXPECT_TRUE(missing.messages.empty());
    EXPECT_FALSE(missing.unreadable);

    // A directory with the file's name cannot be read as text. It yields one message and the
    // unreadable flag, while the built-in profiles are still offered.
    std::filesystem::create_directory(dir / "profiles.ini");
    const devices::ProfileList folder = available_profiles(dir / "profiles.ini");
    EXPECT_EQ(folder.profiles, devices::built_in_profiles());
    EXPECT_EQ(folder.messages.size(), 1u);
    EXPECT_TRUE(folder.unreadable);
}

TEST(DeviceProfileFile, FindsAProfileWithoutRegardToLetterCase) {
    // The list holds only the built-in profiles and no messages. Lookup needs the whole name, so a
    // prefix or an empty string finds nothing.
    const devices::ProfileList list{devices::built_in_profiles(), {}};
    ASSERT_NE(devices::find_profile(list, "OLD mp3 PLAYER"), nullptr);
    EXPECT_EQ(devices::find_profile(list, "OLD mp3 PLAYER")->name, "Old MP3 player");
    EXPECT_EQ(devices::find_profile(list, "Old MP3"), nullptr);
    EXPECT_EQ(devices::find_profile(list, ""), nullptr);
}

// What `trackferry profiles` prints is a profile as profiles.ini holds it:
// written out under another name, each built-in one reads back the same.
TEST(DeviceProfileFile, EveryProfileWrittenOutReadsBackTheSame) {
    // Each built-in profile is written out as a section and read back. Any key that
    // profile_settings writes but the reader rejects or reads differently fails here.
    for (const DeviceProfile& profile : devices::built_in_profiles()) {
        std::string text = "[Copy of " + profile.name + "]\n";
        for (const devices::ProfileSetting& setting : devices::profile_settings(profile))
            text += std::string(setting.key) + "=" + setting.value + "\n";
        TempDir dir;
        const devices::ProfileList list = available_profiles(dir.write("profiles.ini", text));
        EXPECT_TRUE(list.messages.empty()) << text;
        // Four profiles means the three built-in ones plus the copy, so the "Copy of" name
        // replaced none of them.
        ASSERT_EQ(list.profiles.size(), 4u) << text;
        DeviceProfile expected = profile;
        expected.name = "Copy of " + profile.name;
        EXPECT_EQ(list.profiles.back(), expected) << text;
    }
}

TEST(DeviceProfileFile, LivesBesideTheOptionsFile) {
    TempDir dir;
    // When the program path lies in the test folder, profiles.ini is expected beside it. For a
    // program in a folder that does not exist, the path falls back to the user folder.
    EXPECT_EQ(devices::profiles_file_path(dir / "zumarotrackferry", dir / "user"), dir / "profiles.ini");
    EXPECT_EQ(devices::profiles_file_path("/no/such/folder/zumarotrackferry", dir / "user"),
              dir / "user/profiles.ini");
}

}  // namespace
