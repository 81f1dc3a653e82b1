// The plans of the copy commands, worked out without touching the disk.
#include "copy/copy_passes.h"

#include <gtest/gtest.h>

#include "copy/numbered_name.h"

namespace {

using copy::AdvancedLayout;
using copy::CopyPlan;
using copy::ListSnapshot;
using copy::PlannedFolder;
using playlists::WrittenFormat;

// Aggregate-initialises the snapshot from its entries and selected indices. Leaving `selected`
// empty means nothing is chosen, and the export test shows `plan_export_selected` then plans no
// entries at all.
ListSnapshot list_of(std::vector<std::string> entries, std::vector<std::size_t> selected = {}) {
    return {std::move(entries), std::move(selected)};
}

// Entries "/Music/<n>.mp3" for n = 1 to count.
ListSnapshot numbered_list(std::size_t count) {
    ListSnapshot list;
    // Numbering starts at 1, so index i holds "(i+1).mp3". Index 8, for example, is
    // "/Music/9.mp3", which the export test relies on.
    for (std::size_t n = 1; n <= count; ++n) list.entries.push_back("/Music/" + std::to_string(n) + ".mp3");
    return list;
}

// Collects destinations in plan order. An entry that is refused or only listed contributes "", so
// one vector comparison covers a whole plan.
std::vector<std::string> destinations(const CopyPlan& plan) {
    std::vector<std::string> result;
    for (const auto& entry : plan.entries) result.push_back(entry.destination);
    return result;
}

// Each entry's line, "(left out)" for an entry left out of the playlist.
std::vector<std::string> lines(const CopyPlan& plan) {
    std::vector<std::string> result;
    // `value_or` turns an absent line into a marker, so a whole plan's lines compare as plain
    // strings.
    for (const auto& entry : plan.entries) result.push_back(entry.line.value_or("(left out)"));
    return result;
}

// A target that does not exist holds nothing: the plans below find no file there.
const devices::TargetRules plain;

// The width is the digit count of the song count, except that four digits never occur. Counts from
// 1000 to 99999 all pad to 5, so 1000 songs give "01000".
TEST(NumberedName, WidthFollowsTheSongCount) {
    const struct {
        std::size_t count;
        int width;
    } cases[] = {{1, 1},   {9, 1},    {10, 2},    {99, 2},     {100, 3},
                 {999, 3}, {1000, 5}, {99999, 5}, {100000, 6}, {1234567, 7}};
    // Streaming the count names the failing row, because the loop otherwise reports every row
    // alike.
    for (const auto& c : cases) EXPECT_EQ(copy::number_width(c.count), c.width) << c.count;
    // Position 3 of 12 pads to width 2, giving "03_". The source's own leading "07 " stays part of
    // the name after the underscore.
    EXPECT_EQ(copy::numbered_name("/Music/07 intro.mp3", 3, 12), "03_07 intro.mp3");
    // Position 1000 of 1000 gets five digits, not four, matching the table's jump from width 3 to
    // width 5.
    EXPECT_EQ(copy::numbered_name("/Music/a.mp3", 1000, 1000), "01000_a.mp3");
}

// A numbered copy flattens every entry into the target, marks it for the counter, asks for no
// album art and plans no playlist.
TEST(NumberedCopyPlan, NumbersByListPositionFlatWithoutPlaylist) {
    const struct {
        std::size_t count;
        const char* first;
        const char* last;
    } cases[] = {{9, "1_1.mp3", "9_9.mp3"},
                 {10, "01_1.mp3", "10_10.mp3"},
                 {100, "001_1.mp3", "100_100.mp3"},
                 {1000, "00001_1.mp3", "01000_1000.mp3"}};
    for (const auto& c : cases) {
        // The plain target holds no files, so no name here is bent by a clash with an existing
        // file.
        const CopyPlan plan = copy::plan_numbered_copy(numbered_list(c.count), "/stick", plain);
        ASSERT_EQ(plan.entries.size(), c.count);
        EXPECT_EQ(plan.entries.front().destination, std::string("/stick/") + c.first);
        EXPECT_EQ(plan.entries.back().destination, std::string("/stick/") + c.last);
        EXPECT_FALSE(plan.playlist);
        EXPECT_TRUE(plan.entries.back().counter);
        EXPECT_FALSE(plan.entries.back().album_art);
    }
    // The same file twice, and two files of one name, arrive under two numbers.
    const CopyPlan twice =
        copy::plan_numbered_copy(list_of({"/A/x.mp3", "/A/x.mp3", "/B/x.mp3"}), "/stick", plain);
    // The list position alone keeps these names apart. The same source twice gets two copies, "1_"
    // and "2_", with no "(2)" suffix and no Repeat action, unlike the playlist pass.
    EXPECT_EQ(destinations(twice),
              (std::vector<std::string>{"/stick/1_x.mp3", "/stick/2_x.mp3", "/stick/3_x.mp3"}));
}

TEST(FlatCopyPlans, CopyAllAndPlaylistPasses) {
    // The third entry ends in a slash, so it has no file name to copy. "R&B" shows that only WPL
    // lines escape the ampersand.
    const ListSnapshot list = list_of({"/Music/Pop/a.mp3", "/Other/R&B.mp3", "/Music/"});
    const CopyPlan all = copy::plan_copy_all(list, "/stick", plain);
    // Copy all drops every source folder and writes into the target root. The nameless entry gets
    // an empty destination.
    EXPECT_EQ(destinations(all), (std::vector<std::string>{"/stick/a.mp3", "/stick/R&B.mp3", ""}));
    EXPECT_TRUE(all.entries[0].album_art);
    EXPECT_FALSE(all.entries[0].counter);
    // The refusal is a text rather than a flag, and the plan still holds the entry, so the list
    // keeps its length.
    EXPECT_EQ(all.entries[2].refusal, "no usable file name");
    EXPECT_FALSE(all.playlist);

    // The arguments are the list, the target, the playlist choice, the playlist-only flag, an
    // optional translator and the target rules.
    const CopyPlan m3u = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.M3U", WrittenFormat::M3u},
                                                  false, nullptr, plain);
    ASSERT_TRUE(m3u.playlist);
    // The upper-case ".M3U" does not count as the extension, so ".m3u" is appended after it,
    // giving "mix.M3U.m3u".
    EXPECT_EQ(*m3u.playlist,
              (copy::PlannedPlaylist{"/stick/mix.M3U.m3u", WrittenFormat::M3u, true, true, false}));
    // The playlist sits in the target itself, so each line is the bare copied name. A refused
    // entry gets no line.
    EXPECT_EQ(lines(m3u), (std::vector<std::string>{"a.mp3", "R&B.mp3", "(left out)"}));  // refused: no line
    // For M3U the playlist pass swaps copy all's flags: the counter is set and album art is off.
    // The WPL pass below keeps album art on.
    EXPECT_TRUE(m3u.entries[0].counter);
    EXPECT_FALSE(m3u.entries[0].album_art);

    const CopyPlan wpl =
        copy::plan_playlist_pass(list, "/stick", {"/stick/mix", WrittenFormat::Wpl}, false, nullptr, plain);
    // A choice without an extension gains the format's own extension, here ".wpl".
    EXPECT_EQ(wpl.playlist->path, "/stick/mix.wpl");
    EXPECT_TRUE(wpl.entries[0].album_art);

    // A playlist alone copies nothing and lists the full paths, also without a target.
    const CopyPlan only =
        copy::plan_playlist_pass(list, "", {"/lists/mix.m3u", WrittenFormat::M3u}, true, nullptr, plain);
    // With playlist-only set and no target, each line is the source path exactly as listed. This
    // includes "/Music/", which copy all refused.
    EXPECT_EQ(lines(only), list.entries);
    EXPECT_EQ(destinations(only), (std::vector<std::string>{"", "", ""}));
    // Nothing is copied, so every entry is LineOnly and every destination stays empty.
    EXPECT_EQ(only.entries[0].action, copy::PlannedAction::LineOnly);
    EXPECT_EQ(only.target, "");
}

TEST(FlatCopyPlans, UnicodeWplListsBareConvertedNames) {
    playlists::TCharToEntityTranslator translator;  // no dictionary: bytes pass as they are
    const ListSnapshot list = list_of({"/Music/Pop/a.mp3"});
    // With a translator, playlist-only WPL output lists the bare file name "a.mp3", not the full
    // source path that M3U lists.
    const CopyPlan only = copy::plan_playlist_pass(list, "/stick", {"/l/mix.wpl", WrittenFormat::Wpl}, true,
                                                   &translator, plain);
    EXPECT_EQ(lines(only), std::vector<std::string>{"a.mp3"});
    // The M3U format has no Unicode form.
    const CopyPlan m3u = copy::plan_playlist_pass(list, "/stick", {"/l/mix.m3u", WrittenFormat::M3u}, true,
                                                  &translator, plain);
    // M3U ignores the translator and falls back to full source paths, as in the playlist-only case
    // above.
    EXPECT_EQ(lines(m3u), list.entries);
}

TEST(FlatCopyPlans, ExportCountsSelectedEntriesAgainstTheWholeList) {
    // Selected indices 2, 8 and 14 are zero-based, so the second planned entry keeps position 8
    // and names the ninth file, "9.mp3".
    const CopyPlan plan = copy::plan_export_selected(
        [] {
            auto l = numbered_list(20);
            l.selected = {2, 8, 14};
            return l;
        }(),
        "/stick", {"/stick/sel", WrittenFormat::Wpl}, plain);
    ASSERT_EQ(plan.entries.size(), 3u);
    EXPECT_EQ(plan.entries[1].position, 8u);
    EXPECT_EQ(plan.entries[1].destination, "/stick/9.mp3");
    EXPECT_EQ(plan.entries[1].line, "9.mp3");
    // `list_size` counts the whole list of 20 entries, not the 3 that are selected.
    EXPECT_EQ(plan.list_size, 20u);
    EXPECT_TRUE(plan.entries[1].counter);
    // "/stick/sel" gains ".wpl". Unlike the M3U playlist pass, all three flags are false here.
    EXPECT_EQ(*plan.playlist,
              (copy::PlannedPlaylist{"/stick/sel.wpl", WrittenFormat::Wpl, false, false, false}));

    // Nothing selected means nothing is exported, not everything.
    EXPECT_TRUE(copy::plan_export_selected(numbered_list(20), "/stick", {"/s", WrittenFormat::M3u}, plain)
                    .entries.empty());
}

TEST(TagCopyPlan, FoldersFromTagValuesAndWhatCannotBeOne) {
    // The length constructor is needed so the embedded NUL stays inside the string instead of
    // ending it.
    const std::string with_zero("x\0y", 3);
    const struct {
        std::string value;
        const char* destination;
        std::optional<std::string> line;
        std::string folder;  // "": none
        bool refused;
    } cases[] = {
        {"", "/stick/a.mp3", "a.mp3", "", false},
        {"Pop", "/stick/Pop/a.mp3", "Pop/a.mp3", "/stick/Pop", false},
        {"What?", "/stick/What?/a.mp3", "What?/a.mp3", "/stick/What?", false},
        // A backslash names a nested folder; a slash is part of the name.
        {"Rock\\Live", "/stick/Rock/Live/a.mp3", "Rock/Live/a.mp3", "/stick/Rock/Live", false},
        {"AC/DC", "/stick/AC_DC/a.mp3", "AC_DC/a.mp3", "/stick/AC_DC", false},
        {"../../bs", "/stick/_._.._bs/a.mp3", "_._.._bs/a.mp3", "/stick/_._.._bs", false},
        // No hidden folders.
        {".hidden", "/stick/_hidden/a.mp3", "_hidden/a.mp3", "/stick/_hidden", false},
        {"Rock\\.\\...", "/stick/Rock/_/_../a.mp3", "Rock/_/_../a.mp3", "/stick/Rock/_/_..", false},
        // Folders that would not stay inside the target.
        {"..\\..\\bs", "/stick/a.mp3", "a.mp3", "/stick/../../bs", true},
        {"Rock\\..", "/stick/a.mp3", "a.mp3", "/stick/Rock/..", true},
        {"..", "/stick/a.mp3", "a.mp3", "/stick/..", true},
        {"\\etc", "/stick/a.mp3", "a.mp3", "/stick//etc", true},
        {"a\\\\b", "/stick/a.mp3", "a.mp3", "/stick/a//b", true},
        {"AC\\", "/stick/a.mp3", "a.mp3", "/stick/AC/", true},
        {with_zero, "/stick/a.mp3", "a.mp3", "/stick/" + with_zero, true},
        // A folder whose name would split the playlist line: made, but not listed.
        {"Best\nOf", "/stick/Best\nOf/a.mp3", std::nullopt, "/stick/Best\nOf", false},
    };
    for (const auto& c : cases) {
        // There is one entry and one tag value per case, so entry 0 and its folder are the only
        // ones to check.
        const CopyPlan plan = copy::plan_tag_copy(list_of({"/Music/a.mp3"}), "/stick", {c.value}, plain);
        const auto& entry = plan.entries.at(0);
        // A slash becomes "_" and a leading dot becomes "_". So "../../bs" turns into ".._.._bs",
        // then "_._.._bs", and stays inside the target. A backslash splits the value into folders,
        // and a ".." part there is refused, not renamed.
        EXPECT_EQ(entry.destination, c.destination) << c.value;
        EXPECT_EQ(entry.line, c.line) << c.value;
        // Whatever happens to the folder, the file name itself stays "a.mp3".
        EXPECT_EQ(copy::wanted_name(entry), "a.mp3") << c.value;
        // An empty tag value plans no folder, and the entry goes to the target root.
        ASSERT_EQ(entry.folder.has_value(), !c.folder.empty()) << c.value;
        if (entry.folder) {
            // A refused folder is still recorded with its unsanitised path and the refused flag.
            // Its entry then falls back to the target root, which is why those rows expect
            // "/stick/a.mp3".
            EXPECT_EQ(plan.folders[*entry.folder], (PlannedFolder{c.folder, false, c.refused})) << c.value;
        }
    }
}

TEST(TagCopyPlan, OneFolderPerValueAndThePlaylistInTheTarget) {
    // The two "Pop" values share one folder. The empty third value sends "/C/c.mp3" to the root,
    // beside "Pop/c.mp3", so no "(2)" suffix is needed.
    const CopyPlan plan = copy::plan_tag_copy(list_of({"/A/a.mp3", "/A/c.mp3", "/C/c.mp3"}), "/stick",
                                              {"Pop", "Pop", ""}, plain);
    EXPECT_EQ(plan.folders, (std::vector<PlannedFolder>{{"/stick/Pop", false, false}}));
    EXPECT_EQ(lines(plan), (std::vector<std::string>{"Pop/a.mp3", "Pop/c.mp3", "c.mp3"}));
    // The tag copy always names its playlist "playlist.m3u" in the target root, and it also plans
    // an error list.
    EXPECT_EQ(*plan.playlist,
              (copy::PlannedPlaylist{"/stick/playlist.m3u", WrittenFormat::M3u, true, false, false}));
    EXPECT_TRUE(plan.writes_error_list);
    // Entries in the root keep both album art and the counter.
    EXPECT_TRUE(plan.entries[2].album_art);
    EXPECT_TRUE(plan.entries[2].counter);
}

TEST(AdvancedCopyPlan, LayoutsNumberingAndPlaylist) {
    // The third path climbs with "..". The second sits directly under the root folder.
    const ListSnapshot list =
        list_of({"/home/u/Pop/a.mp3", "/b.mp3", "/home/u/../x/c.mp3", "/home/u/Rock/d.mp3"});
    // There is one album value per entry. "..\\x" splits at the backslash into a ".." part, so
    // that folder is refused.
    const std::vector<std::string> albums = {"Best", "", "Best", "..\\x"};
    // The settings are the target, the playlist name, whether to number, and the layout. The
    // playlist name is relative to the target.
    auto plan_for = [&](AdvancedLayout layout, bool number, std::string playlist = "playlist.m3u") {
        return copy::plan_advanced_copy(list, {"/stick", std::move(playlist), number, layout}, albums, plain);
    };

    const CopyPlan tree = plan_for(AdvancedLayout::KeepStructure, false);
    // KeepStructure rebuilds each source folder under the target without its leading slash. The
    // folder holding ".." is refused, so "c.mp3" lands in the root.
    EXPECT_EQ(lines(tree),
              (std::vector<std::string>{"home/u/Pop/a.mp3", "b.mp3", "c.mp3", "home/u/Rock/d.mp3"}));
    EXPECT_EQ(destinations(tree)[0], "/stick/home/u/Pop/a.mp3");
    // Every rebuilt folder has its middle flag set, whereas the tag and album folders have it
    // cleared. The refused one keeps its ".." path.
    EXPECT_EQ(tree.folders, (std::vector<PlannedFolder>{{"/stick/home/u/Pop", true, false},
                                                        {"/stick/home/u/../x", true, true},
                                                        {"/stick/home/u/Rock", true, false}}));
    EXPECT_FALSE(tree.entries[1].folder);  // an entry in the root goes straight into the target
    EXPECT_EQ(*tree.playlist,
              (copy::PlannedPlaylist{"/stick/playlist.m3u", WrittenFormat::M3u, true, false, true}));

    // An empty playlist name writes no playlist, and the flat layout plans no folders.
    const CopyPlan flat = plan_for(AdvancedLayout::Flat, true, "");
    EXPECT_EQ(destinations(flat), (std::vector<std::string>{"/stick/1_a.mp3", "/stick/2_b.mp3",
                                                            "/stick/3_c.mp3", "/stick/4_d.mp3"}));
    EXPECT_TRUE(flat.folders.empty());
    EXPECT_FALSE(flat.playlist);

    const CopyPlan album = plan_for(AdvancedLayout::AlbumFolders, false, "mix");
    // An empty album sends "b.mp3" to the root. The refused "../x" folder sends "d.mp3" there too.
    EXPECT_EQ(lines(album), (std::vector<std::string>{"Best/a.mp3", "b.mp3", "Best/c.mp3", "d.mp3"}));
    EXPECT_EQ(album.folders,
              (std::vector<PlannedFolder>{{"/stick/Best", false, false}, {"/stick/../x", false, true}}));
    // Unlike the playlist pass, the advanced copy appends no extension to "mix".
    EXPECT_EQ(album.playlist->path, "/stick/mix");
    EXPECT_TRUE(album.entries[0].album_art && album.entries[0].counter);

    // A playlist in a folder of the target: the folder is made after the
    // entries' folders, and the lines lead back from it.
    const CopyPlan listed_apart = plan_for(AdvancedLayout::KeepStructure, false, "Lists/./2024/mix.m3u");
    EXPECT_EQ(listed_apart.playlist->path, "/stick/Lists/./2024/mix.m3u");
    // The playlist folder has two real parts, "Lists" and "2024", and the "." adds no level. So
    // every line starts with "../../".
    EXPECT_EQ(lines(listed_apart), (std::vector<std::string>{"../../home/u/Pop/a.mp3", "../../b.mp3",
                                                             "../../c.mp3", "../../home/u/Rock/d.mp3"}));
    EXPECT_EQ(listed_apart.folders.back(), (PlannedFolder{"/stick/Lists/./2024", true, false}));
    // In a folder that is also an album folder, that folder stays one level deep.
    const CopyPlan beside_album = plan_for(AdvancedLayout::AlbumFolders, false, "Best/mix.m3u");
    EXPECT_EQ(beside_album.folders.front(), (PlannedFolder{"/stick/Best", false, false}));
    EXPECT_EQ(beside_album.folders.size(), 2u);
    EXPECT_EQ(lines(beside_album)[0], "../Best/a.mp3");

    // A name leading out of the target, should one come this far, writes no playlist.
    EXPECT_FALSE(plan_for(AdvancedLayout::Flat, false, "../../x").playlist);
}

TEST(AdvancedCopyPlan, ThePlaylistNameNamesAFileInsideTheTarget) {
    const struct {
        const char* name;
        bool inside;
    } cases[] = {
        {"playlist.m3u", true}, {"mix", true},       {"Lists/mix.m3u", true}, {"./mix.m3u", true},
        {"a\\..\\x", true},     {"../../x", false},  {"..", false},           {"/tmp/x.m3u", false},
        {"Lists/../x", false},  {"Lists/..", false}, {"Lists/", false},       {"Lists/.", false},
        {"a//x.m3u", false},    {"", false},
    };
    // Only "/" separates parts here, so "a\\..\\x" is one harmless name. A ".", "..", empty or
    // trailing part makes a name invalid, as does an empty or absolute name. "./mix.m3u" passes
    // because its last part is a file name.
    for (const auto& c : cases) EXPECT_EQ(copy::is_playlist_name_in_target(c.name), c.inside) << c.name;
    EXPECT_EQ(
        copy::refused_playlist_name_text("../../x"),
        "The playlist name must name a file inside the target folder (no \"..\", not absolute): ../../x");
}

TEST(CopyPlans, ALineBreakLeavesTheEntryOutOfThePlaylistButNotOutOfTheCopy) {
    // All three entries are selected, so the export plans the same three entries as the other
    // passes.
    const ListSnapshot list = list_of({"/Music/a\nb.mp3", "/Music/c\r.mp3", "/Music/d.mp3"}, {0, 1, 2});
    const copy::PlaylistChoice m3u{"/stick/mix.m3u", WrittenFormat::M3u};
    const std::vector<std::string> expected = {"(left out)", "(left out)", "d.mp3"};
    // Tag copy gets no tag values, so every entry stays in the root and all four planners should
    // give the same lines.
    const CopyPlan plans[] = {
        copy::plan_playlist_pass(list, "/stick", m3u, false, nullptr, plain),
        copy::plan_export_selected(list, "/stick", m3u, plain),
        copy::plan_tag_copy(list, "/stick", {}, plain),
        copy::plan_advanced_copy(list, {"/stick", "mix.m3u", false, AdvancedLayout::Flat}, {}, plain),
    };
    for (const CopyPlan& plan : plans) {
        // The stream names the failing planner by its playlist path. All four plan a playlist,
        // which the dereference needs.
        EXPECT_EQ(lines(plan), expected) << plan.playlist->path;
        EXPECT_EQ(destinations(plan)[0], "/stick/a\nb.mp3");
        // The line break only keeps the entry out of the playlist. The copy still happens under
        // the unchanged name.
        EXPECT_EQ(plan.entries[0].action, copy::PlannedAction::Copy);
        EXPECT_EQ(plan.entries[0].refusal, "");
    }
    const CopyPlan only = copy::plan_playlist_pass(list, "", m3u, true, nullptr, plain);
    // A carriage return counts as a line break as well, even when only full source paths are
    // listed.
    EXPECT_EQ(lines(only), (std::vector<std::string>{"(left out)", "(left out)", "/Music/d.mp3"}));
}

TEST(CopyPlans, NamesOnAStickAreOnesItHolds) {
    // With `device_names` set, names are mapped to ones the device can hold.
    const devices::TargetRules stick{.device_names = true};
    const ListSnapshot list =
        list_of({"/M/What?.mp3", "/M/Say \"Hi\".mp3", "/M/con.mp3", "/M/ABBA.mp3", "/M/abba.mp3"});
    const std::vector<std::string> albums = {"Live: Part 1?", "Vol. 2.", "AC/DC", "ABBA", "Abba"};
    const CopyPlan plan = copy::plan_tag_copy(list, "/stick", albums, stick);
    // ":" , "?" and '"' become "_", and the trailing dot of "Vol. 2." is dropped. "con" gains a
    // "_". "Abba" merges into "ABBA" ignoring case, so "abba.mp3" gets "(2)" there.
    EXPECT_EQ(lines(plan),
              (std::vector<std::string>{"Live_ Part 1_/What_.mp3", "Vol. 2/Say _Hi_.mp3", "AC_DC/con_.mp3",
                                        "ABBA/ABBA.mp3", "ABBA/abba (2).mp3"}));
    // Folders differing only in letter case are one folder there, and so are the names in it.
    EXPECT_EQ(plan.folders.size(), 4u);
    EXPECT_EQ(plan.entries[4].destination, "/stick/ABBA/abba (2).mp3");

    // Elsewhere the names stay as they are; case makes two names.
    const CopyPlan kept = copy::plan_tag_copy(list, "/stick", albums, plain);
    // Without the device rules only the slash, which tags never keep, is replaced, and "ABBA" and
    // "Abba" remain two folders.
    EXPECT_EQ(lines(kept), (std::vector<std::string>{"Live: Part 1?/What?.mp3", "Vol. 2./Say \"Hi\".mp3",
                                                     "AC_DC/con.mp3", "ABBA/ABBA.mp3", "Abba/abba.mp3"}));

    // Numbered names, rebuilt folders and the playlist's own folder are mapped too;
    // a ".." part is still refused, not renamed.
    const CopyPlan advanced = copy::plan_advanced_copy(
        list_of({"/home/u/Best?/x|y.mp3", "/home/u/../z.mp3"}),
        {"/stick", "Lists:/mix?.m3u", true, AdvancedLayout::KeepStructure}, {}, stick);
    EXPECT_EQ(advanced.playlist->path, "/stick/Lists_/mix_.m3u");
    EXPECT_EQ(destinations(advanced)[0], "/stick/home/u/Best_/1_x_y.mp3");
    EXPECT_EQ(lines(advanced)[0], "../home/u/Best_/1_x_y.mp3");
    // The ".." folder of the second entry is refused, not sanitised.
    EXPECT_TRUE(advanced.folders[*advanced.entries[1].folder].refused);
}

TEST(CopyPlans, NoSongLostToANameClash) {
    // Two songs of one name, one song listed twice, a third song of that name.
    const ListSnapshot list =
        list_of({"/A/01 Intro.mp3", "/B/01 Intro.mp3", "/A/01 Intro.mp3", "/C/01 Intro.mp3"});
    const CopyPlan plan = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.m3u", WrittenFormat::M3u},
                                                   false, nullptr, plain);
    // The repeated source reuses its first name. The second and fourth files, different sources
    // with the same name, get "(2)" and "(3)".
    EXPECT_EQ(lines(plan), (std::vector<std::string>{"01 Intro.mp3", "01 Intro (2).mp3", "01 Intro.mp3",
                                                     "01 Intro (3).mp3"}));
    using copy::PlannedAction;
    std::vector<PlannedAction> actions;
    for (const auto& entry : plan.entries) actions.push_back(entry.action);
    // The repeat is not copied again. Only its line is written.
    EXPECT_EQ(actions, (std::vector<PlannedAction>{PlannedAction::Copy, PlannedAction::Copy,
                                                   PlannedAction::Repeat, PlannedAction::Copy}));
}

TEST(CopyPlans, LinesLeadFromThePlaylistsFolder) {
    const ListSnapshot list = list_of({"/M/a b.mp3"});
    const struct {
        const char* playlist;
        const char* line;
    } cases[] = {
        {"/stick/mix.m3u", "a b.mp3"},
        {"/stick/Playlists/mix.m3u", "../a b.mp3"},
        {"/stick/Playlists/2024/mix.m3u", "../../a b.mp3"},
        {"/lists/mix.m3u", "../stick/a b.mp3"},
        // On another file system a relative line could not lead there.
        {"/proc/lists/mix.m3u", "/stick/a b.mp3"},
    };
    for (const auto& c : cases) {
        const CopyPlan plan =
            copy::plan_playlist_pass(list, "/stick", {c.playlist, WrittenFormat::M3u}, false, nullptr, plain);
        // The stream names the failing playlist path.
        EXPECT_EQ(lines(plan)[0], c.line) << c.playlist;
    }
    // WPL lines are XML text.
    const CopyPlan wpl = copy::plan_playlist_pass(
        list_of({"/M/R&B.mp3"}), "/stick", {"/stick/P/mix.wpl", WrittenFormat::Wpl}, false, nullptr, plain);
    // The "&" becomes "&amp;", and the "P" folder adds one "../".
    EXPECT_EQ(lines(wpl)[0], "../R&amp;B.mp3");
}

}  // namespace
