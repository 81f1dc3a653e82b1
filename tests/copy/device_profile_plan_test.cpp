// A device's rules applied to the plans, before anything is written: names,
// full folders spread over siblings, limits the plan cannot meet, and the
// playlist's form. No disk: a target that does not exist holds nothing.
#include <gtest/gtest.h>

#include "copy/copy_end.h"
#include "copy/copy_passes.h"
#include "copy/plan_limits.h"
#include "devices/ascii_names.h"
#include "devices/device_names.h"

namespace {

using copy::AdvancedLayout;
using copy::CopyPlan;
using copy::ListSnapshot;
using devices::TargetRules;
using playlists::WrittenFormat;

std::vector<std::string> lines(const CopyPlan& plan) {
    std::vector<std::string> result;
    // Entries the playlist leaves out have no line; they show as "(left out)" so positions still
    // line up with the plan's entries.
    for (const auto& entry : plan.entries) result.push_back(entry.line.value_or("(left out)"));
    return result;
}

TargetRules car_names(std::size_t longest) {
    TargetRules rules;
    rules.device_names = true;
    rules.ascii_names = true;
    rules.max_name_length = longest;
    return rules;
}

// Worked case: with a limit of 19 and 4 characters kept for ".mp3", the stem is cut to "Cut at a
// space " and its trailing space is dropped, giving 18 characters in all. When no extension fits,
// as in the two 10-character cases, the whole name is simply cut.
TEST(DeviceNames, AsciiAndShortNamesKeepTheirExtension) {
    const struct {
        const char* name;
        std::size_t longest;
        const char* made;
    } cases[] = {
        {"Sigur Rós – Hoppípolla.mp3", 64, "Sigur Ros - Hoppipolla.mp3"},
        {"Ærøskøbing Œuvre Straße.mp3", 64, "AEroskobing OEuvre Strasse.mp3"},
        {"“Quoted” … 日本.mp3", 64, "_Quoted_ ... __.mp3"},  // the device rule takes the plain quote
        {"A very long name of a song that no old player shows whole.mp3", 32, "A very long name of a song t.mp3"},
        {"Short.mp3", 32, "Short.mp3"},
        {"Cut at a space here and more.mp3", 19, "Cut at a space.mp3"},  // no trailing space left
        {"Noextensionatallbutlong", 10, "Noextensio"},
        {"x.averyveryverylongextension", 10, "x.averyver"},
        {"Ä\xff.mp3", 64, "A_.mp3"},  // a byte of no character
    };
    for (const auto& c : cases)
        EXPECT_EQ(devices::target_name(c.name, car_names(c.longest)).name, c.made) << c.name;
    EXPECT_EQ(devices::ascii_name("plain ascii"), "plain ascii");
}

// Worked case: with a limit of 16, the first copy becomes "A very long.mp3" (15 characters,
// trailing space dropped). The other two would collide with it, so " (2)" and " (3)" are added
// after the stem is cut to 8 characters: 8 + 4 + 4 = 16.
TEST(DeviceProfilePlan, ShortenedNamesStayUniqueWithinTheLimit) {
    const ListSnapshot list{{"/M/A very long name one.mp3", "/M/A very long name two.mp3",
                             "/M/A very long name three.mp3"},
                            {}};
    const CopyPlan plan = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.m3u", WrittenFormat::M3u},
                                                   false, nullptr, car_names(16));
    EXPECT_EQ(lines(plan), (std::vector<std::string>{"A very long.mp3", "A very l (2).mp3", "A very l (3).mp3"}));
    for (const auto& line : lines(plan)) EXPECT_LE(line.size(), 16u) << line;
    ASSERT_EQ(plan.profile_changes.size(), 3u);
    EXPECT_EQ(plan.profile_changes[0].why, "name shortened to 16 characters");
}

// Only the .mp3 and .MP2 entries get new tags, so the extension check ignores case and covers MP2.
// FLAC and M4A entries are copied whole and record no profile change.
TEST(DeviceProfilePlan, OnlyMp3CopiesGetTagsMadeForTheDevice) {
    TargetRules rules;
    rules.copy_tags = tags::CopyTags{tags::TagForm::Id3v23WithId3v1, {}};
    const ListSnapshot list{{"/M/a.mp3", "/M/b.flac", "/M/c.MP2", "/M/d.m4a"}, {}};
    const CopyPlan plan = copy::plan_copy_all(list, "/stick", rules);
    const copy::Recipe made = copy::NewTags{*rules.copy_tags};
    const std::vector<copy::Recipe> recipes = {made, copy::WholeFile{}, made, copy::WholeFile{}};
    for (std::size_t i = 0; i < recipes.size(); ++i) EXPECT_EQ(plan.entries[i].recipe, recipes[i]) << i;
    ASSERT_EQ(plan.profile_changes.size(), 2u) << "the other files are copied as they are";
    EXPECT_EQ(plan.profile_changes[0].entry, 0u);
    EXPECT_EQ(plan.profile_changes[1].entry, 2u);
    EXPECT_EQ(plan.profile_changes[1].why, "tags ID3v2.3 + ID3v1");
}

TEST(DeviceProfilePlan, AFullFolderSpreadsOverSiblingsAndTheLinesFollow) {
    TargetRules rules;
    rules.limits.files_per_folder = 255;
    ListSnapshot list;
    for (int n = 1; n <= 300; ++n) list.entries.push_back("/M/Album/" + std::to_string(n) + ".mp3");
    // The repeated entry is not copied again: it points at its first copy in the full folder, and
    // it adds no profile change.
    list.entries.push_back("/M/Album/7.mp3");  // listed again: its copy in the full folder serves
    const std::vector<std::string> albums(list.entries.size(), "Album");
    const CopyPlan plan = copy::plan_tag_copy(list, "/stick", albums, rules);
    EXPECT_EQ(plan.entries[254].destination, "/stick/Album/255.mp3");
    EXPECT_EQ(plan.entries[255].destination, "/stick/Album (2)/256.mp3");
    EXPECT_EQ(plan.entries[299].line, "Album (2)/300.mp3");
    EXPECT_EQ(plan.entries[300].action, copy::PlannedAction::Repeat);
    EXPECT_EQ(plan.entries[300].destination, "/stick/Album/7.mp3");
    ASSERT_EQ(plan.folders.size(), 2u);
    // 45 changes, one for each of songs 256 to 300 moved into "Album (2)".
    EXPECT_EQ(plan.profile_changes.size(), 45u);
    EXPECT_EQ(plan.profile_changes.front().why, "folder full (255 files): into Album (2)");

    // The target's own files overflow into folders named after it, within the longest name.
    TargetRules flat = car_names(8);
    flat.limits.files_per_folder = 2;
    const CopyPlan numbered =
        copy::plan_copy_all({{"/M/a.mp3", "/M/b.mp3", "/M/c.mp3", "/M/d.mp3", "/M/e.mp3"}, {}}, "/media/CARSTICK", flat);
    std::vector<std::string> made;
    for (const auto& entry : numbered.entries) made.push_back(entry.destination);
    EXPECT_EQ(made, (std::vector<std::string>{"/media/CARSTICK/a.mp3", "/media/CARSTICK/b.mp3",
                                              "/media/CARSTICK/CARS (2)/c.mp3", "/media/CARSTICK/CARS (2)/d.mp3",
                                              "/media/CARSTICK/CARS (3)/e.mp3"}));
}

TEST(DeviceProfilePlan, NamesTooShortForTheNumberStillSpreadAndTellWhatTheyCannot) {
    // One file per folder and one character per name: the siblings are "2" to
    // "9", then "1"; the eleventh song finds no folder name left.
    TargetRules rules;
    rules.max_name_length = 1;
    rules.limits.files_per_folder = 1;
    ListSnapshot list;
    for (int n = 1; n <= 11; ++n) list.entries.push_back("/M/" + std::to_string(n) + ".mp3");
    // With one character per name, "Album" becomes "A" and "1.mp3" becomes "1", because the
    // extension cannot fit. The siblings are numbered 2 to 9 and then "1". The eleventh file has
    // no free folder name, so it lands with another file, and limit_problems reports two files in
    // one folder.
    const CopyPlan plan = copy::plan_tag_copy(list, "/stick", std::vector<std::string>(11, "Album"), rules);
    EXPECT_EQ(plan.entries[0].destination, "/stick/A/1");
    EXPECT_EQ(plan.entries[1].destination, "/stick/2/2");
    EXPECT_EQ(plan.entries[9].destination.substr(0, 9), "/stick/1/");
    EXPECT_EQ(copy::limit_problems(plan),
              (std::vector<std::string>{"The copies need 2 files in one folder; the device reads at most 1."}));
}

TEST(DeviceProfilePlan, LimitsThePlanCannotMeetAreToldInOneMessage) {
    const ListSnapshot list{{"/a/b/c/d/1.mp3", "/a/b/c/e/2.mp3", "/a/x/3.mp3"}, {}};
    // KeepStructure copies the source folders from the root: a, a/b, a/b/c, a/b/c/d, a/b/c/e and
    // a/x. That is 6 folders, 4 levels deep, holding 3 files, which are the numbers the messages
    // below cite.
    const copy::AdvancedChoice tree{"/stick", "", false, AdvancedLayout::KeepStructure};
    const struct {
        devices::FolderLimits limits;
        std::vector<std::string> problems;
    } cases[] = {
        {{}, {}},
        {{0, 4, 3, 6}, {}},
        {{0, 3, 0, 0}, {"The copies need 4 folder levels; the device reads at most 3."}},
        {{0, 0, 2, 5},
         {"The copies need 3 files; the device reads at most 2.",
          "The copies need 6 folders; the device reads at most 5."}},
    };
    for (const auto& c : cases) {
        TargetRules rules;
        rules.limits = c.limits;
        EXPECT_EQ(copy::limit_problems(copy::plan_advanced_copy(list, tree, {}, rules)), c.problems);
    }
    // The question puts each problem on its own line, between blank lines.
    EXPECT_EQ(devices::limits_question_text({"A.", "B."}),
              "The target device cannot read all of these copies:\n\nA.\nB.\n\nCopy anyway?");
}

TEST(DeviceProfilePlan, PlaylistInTheDevicesForm) {
    TargetRules rules;
    // The playlist's text is Windows-1252, its path separator is "\" and its default extension is
    // ".m3u8".
    rules.playlist = {devices::PlaylistText::Windows1252, '\\', ".m3u8", false};
    const ListSnapshot list{{"/M/Café.mp3", "/M/日本.mp3", "/M/AC\\DC.mp3"}, {}};
    const std::vector<std::string> albums = {"Pop", "Pop", "Pop"};
    const CopyPlan plan = copy::plan_tag_copy(list, "/stick", albums, rules);
    // A playlist the plan names itself takes the profile's extension.
    EXPECT_EQ(plan.playlist->path, "/stick/playlist.m3u8");
    EXPECT_EQ(plan.playlist->text, devices::PlaylistText::Windows1252);
    // Windows-1252 holds "é" but no Japanese: that song is copied, not listed;
    // nor is a name kept with a "\" in it, which the device would take for a folder.
    EXPECT_EQ(lines(plan), (std::vector<std::string>{"Pop\\Café.mp3", "(left out)", "(left out)"}));
    EXPECT_EQ(
        copy::left_out_text({"/M/AC\\DC.mp3"}, rules.playlist),
        "1 file left out of the playlist (a line break in its name would split its line, or the playlist's "
        "Windows-1252 text cannot hold a character of it, or a \"\\\" in it would be read as a folder):\r\n"
        "/M/AC\\DC.mp3");

    // A name the user gave stays; a WPL stays XML text with "/".
    const CopyPlan m3u = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.m3u", WrittenFormat::M3u}, false,
                                                  nullptr, rules);
    // A playlist name the user gave keeps its own extension, and the M3U still takes the profile's
    // text form.
    EXPECT_EQ(m3u.playlist->path, "/stick/mix.m3u");
    EXPECT_EQ(m3u.playlist->text, devices::PlaylistText::Windows1252);
    const CopyPlan wpl = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.wpl", WrittenFormat::Wpl}, false,
                                                  nullptr, rules);
    EXPECT_EQ(wpl.playlist->path, "/stick/mix.wpl");
    // The WPL ignores the profile's text form and stays UTF-8.
    EXPECT_EQ(wpl.playlist->text, devices::PlaylistText::Utf8);
}

}  // namespace
