// trackferry profiles run as a process on a program folder of the test's own.
#include <gtest/gtest.h>

#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::built_program;
using testing_support::run_program;
using testing_support::TempDir;

// The user's file has one good section and one broken section. The run must still succeed, report
// the broken section on stderr, and list the good one.
TEST(ProfilesCommand, ListsTheBuiltInProfilesAndTheUsersOwn) {
    TempDir dir;
    dir.write("profiles.ini",
              "[Kitchen radio]\nFilesPerFolder=40\nAsciiNames=yes\nPlaylistSeparator=\\\n"
              "[Broken]\nPictures=tiny\n");
    // --app-dir points the program at the test folder, the one where profiles.ini was written.
    const auto run = run_program(built_program("trackferry"),
                                 {"profiles", "--json", "--app-dir", dir.path().string()}, dir.path());
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err,
              "profiles.ini, line 6: Pictures=tiny: expected keep, baseline or remove; the profile "
              "\"Broken\" is not "
              "offered\n");
    EXPECT_TRUE(run.out.starts_with("[{\"name\":\"Computer or phone\",\"names\":\"auto\",")) << run.out;
    EXPECT_NE(run.out.find("},{\"name\":\"Car stereo\","), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("},{\"name\":\"Old MP3 player\","), std::string::npos) << run.out;
    // The unset keys of Kitchen radio show the defaults in JSON. The backslash separator appears
    // JSON-escaped, and the user profile comes last.
    EXPECT_TRUE(run.out.ends_with(
        "},{\"name\":\"Kitchen radio\",\"names\":\"auto\",\"max_name_length\":0,\"ascii_names\":true,"
        "\"files_per_folder\":40,\"folder_depth\":0,\"total_files\":0,\"total_folders\":0,"
        "\"playlist_text\":\"utf-8\",\"playlist_separator\":\"\\\\\",\"playlist_extension\":\".m3u\","
        "\"playlist_songs_only\":false,\"tags\":\"as-is\",\"pictures\":\"keep\",\"picture_size\":500,"
        "\"plays\":\"any\",\"convert_to\":\"none\","
        "\"quality\":\"V2\",\"loudness\":\"off\",\"loudness_target\":-18}]\n"))
        << run.out;

    // Without --json each profile is a section of profiles.ini.
    const auto plain =
        run_program(built_program("trackferry"), {"profiles", "--app-dir", dir.path().string()}, dir.path());
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_TRUE(plain.out.starts_with("[Computer or phone]\nNames=auto\nMaxNameLength=0\n")) << plain.out;
    EXPECT_NE(plain.out.find(
                  "\n\n[Kitchen radio]\nNames=auto\nMaxNameLength=0\nAsciiNames=yes\nFilesPerFolder=40\n"),
              std::string::npos)
        << plain.out;
}

TEST(ProfilesCommand, AProfilesFileThatCannotBeReadStillListsTheBuiltInOnes) {
    TempDir dir;
    std::filesystem::create_directory(dir / "profiles.ini");
    const auto run =
        run_program(built_program("trackferry"), {"profiles", "--app-dir", dir.path().string()}, dir.path());
    // Exit code 3 marks an unreadable profiles.ini, yet the built-in profiles are still printed.
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(run.err.find("profiles.ini"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.starts_with("[Computer or phone]\n")) << run.out;
    EXPECT_NE(run.out.find("\n[Old MP3 player]\n"), std::string::npos) << run.out;

    // A profile name given as an extra argument is refused with exit code 2 and no output.
    const auto extra = run_program(built_program("trackferry"), {"profiles", "Car stereo"}, dir.path());
    EXPECT_EQ(extra.exit_code, 2);
    EXPECT_TRUE(extra.out.empty());
}

}  // namespace
