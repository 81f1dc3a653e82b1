// The plans of the copy commands, worked out without touching the disk.
#include "copy/copy_passes.h"

#include <gtest/gtest.h>

#include "copy/numbered_name.h"

namespace {

using copy::AdvancedLayout;
using copy::CopyPlan;
using copy::ListSnapshot;
using copy::Placement;
using copy::PlannedFolder;
using playlists::WrittenFormat;

ListSnapshot list_of(std::vector<std::string> entries, std::vector<std::size_t> selected = {}) {
    return {std::move(entries), std::move(selected)};
}

// Entries "/Music/<n>.mp3" for n = 1 to count.
ListSnapshot numbered_list(std::size_t count) {
    ListSnapshot list;
    for (std::size_t n = 1; n <= count; ++n) list.entries.push_back("/Music/" + std::to_string(n) + ".mp3");
    return list;
}

std::vector<std::string> destinations(const CopyPlan& plan) {
    std::vector<std::string> result;
    for (const auto& entry : plan.entries) result.push_back(entry.placement.destination);
    return result;
}

std::vector<std::string> lines(const CopyPlan& plan) {
    std::vector<std::string> result;
    for (const auto& entry : plan.entries) result.push_back(entry.placement.line);
    return result;
}

TEST(NumberedName, WidthFollowsTheSongCount) {
    const struct {
        std::size_t count;
        int width;
    } cases[] = {{1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999, 3}, {1000, 5}, {99999, 5}, {100000, 6}, {1234567, 7}};
    for (const auto& c : cases) EXPECT_EQ(copy::number_width(c.count), c.width) << c.count;
    EXPECT_EQ(copy::numbered_name("/Music/07 intro.mp3", 3, 12), "03_07 intro.mp3");
    EXPECT_EQ(copy::numbered_name("/Music/a.mp3", 1000, 1000), "01000_a.mp3");
}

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
        const CopyPlan plan = copy::plan_numbered_copy(numbered_list(c.count), "/stick");
        ASSERT_EQ(plan.entries.size(), c.count);
        EXPECT_EQ(plan.entries.front().placement.destination, std::string("/stick/") + c.first);
        EXPECT_EQ(plan.entries.back().placement.destination, std::string("/stick/") + c.last);
        EXPECT_FALSE(plan.playlist);
        EXPECT_TRUE(plan.entries.back().counter);
        EXPECT_FALSE(plan.entries.back().album_art);
    }
    // The same file twice, and two files of one name, arrive under two numbers.
    const CopyPlan twice = copy::plan_numbered_copy(list_of({"/A/x.mp3", "/A/x.mp3", "/B/x.mp3"}), "/stick");
    EXPECT_EQ(destinations(twice), (std::vector<std::string>{"/stick/1_x.mp3", "/stick/2_x.mp3", "/stick/3_x.mp3"}));
}

TEST(FlatCopyPlans, CopyAllAndPlaylistPasses) {
    const ListSnapshot list = list_of({"/Music/Pop/a.mp3", "/Other/R&B.mp3", "/Music/"});
    const CopyPlan all = copy::plan_copy_all(list, "/stick");
    EXPECT_EQ(destinations(all), (std::vector<std::string>{"/stick/a.mp3", "/stick/R&B.mp3", ""}));
    EXPECT_TRUE(all.entries[0].album_art);
    EXPECT_FALSE(all.entries[0].counter);
    EXPECT_EQ(all.entries[2].refusal, "no usable file name");
    EXPECT_FALSE(all.playlist);

    const CopyPlan m3u = copy::plan_playlist_pass(list, "/stick", {"/stick/mix.M3U", WrittenFormat::M3u}, false, nullptr);
    ASSERT_TRUE(m3u.playlist);
    EXPECT_EQ(*m3u.playlist, (copy::PlannedPlaylist{"/stick/mix.M3U.m3u", WrittenFormat::M3u, true, true, false}));
    EXPECT_EQ(lines(m3u), (std::vector<std::string>{"a.mp3", "R&B.mp3", ""}));
    EXPECT_TRUE(m3u.entries[0].counter);
    EXPECT_FALSE(m3u.entries[0].album_art);

    const CopyPlan wpl = copy::plan_playlist_pass(list, "/stick", {"/stick/mix", WrittenFormat::Wpl}, false, nullptr);
    EXPECT_EQ(wpl.playlist->path, "/stick/mix.wpl");
    EXPECT_TRUE(wpl.entries[0].album_art);

    // A playlist alone copies nothing and lists the full paths, also without a target.
    const CopyPlan only = copy::plan_playlist_pass(list, "", {"/lists/mix.m3u", WrittenFormat::M3u}, true, nullptr);
    EXPECT_EQ(lines(only), list.entries);
    EXPECT_EQ(destinations(only), (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(only.entries[0].copy);
    EXPECT_EQ(only.target, "");
}

TEST(FlatCopyPlans, UnicodeWplListsBareConvertedNames) {
    playlists::TCharToEntityTranslator translator;  // no dictionary: bytes pass as they are
    const ListSnapshot list = list_of({"/Music/Pop/a.mp3"});
    const CopyPlan only = copy::plan_playlist_pass(list, "/stick", {"/l/mix.wpl", WrittenFormat::Wpl}, true, &translator);
    EXPECT_EQ(lines(only), std::vector<std::string>{"a.mp3"});
    // The M3U format has no Unicode form.
    const CopyPlan m3u = copy::plan_playlist_pass(list, "/stick", {"/l/mix.m3u", WrittenFormat::M3u}, true, &translator);
    EXPECT_EQ(lines(m3u), list.entries);
}

TEST(FlatCopyPlans, ExportCountsSelectedEntriesAgainstTheWholeList) {
    const CopyPlan plan = copy::plan_export_selected(
        [] { auto l = numbered_list(20); l.selected = {2, 8, 14}; return l; }(), "/stick",
        {"/stick/sel", WrittenFormat::Wpl});
    ASSERT_EQ(plan.entries.size(), 3u);
    EXPECT_EQ(plan.entries[1].position, 8u);
    EXPECT_EQ(plan.entries[1].placement, (Placement{"/stick/9.mp3", "9.mp3"}));
    EXPECT_EQ(plan.list_size, 20u);
    EXPECT_TRUE(plan.entries[1].counter);
    EXPECT_EQ(*plan.playlist, (copy::PlannedPlaylist{"/stick/sel.wpl", WrittenFormat::Wpl, false, false, false}));

    EXPECT_TRUE(copy::plan_export_selected(numbered_list(20), "/stick", {"/s", WrittenFormat::M3u}).entries.empty());
}

TEST(TagCopyPlan, FoldersFromTagValuesAndWhatCannotBeOne) {
    const std::string with_zero("x\0/..", 5);
    const struct {
        std::string value;
        const char* destination;
        const char* line;
        std::string folder;  // "": none
        bool refused;
    } cases[] = {
        {"", "/stick/a.mp3", "a.mp3", "", false},
        {"Pop", "/stick/Pop/a.mp3", "Pop/a.mp3", "/stick/Pop", false},
        {"AC/DC", "/stick/AC/DC/a.mp3", "AC/DC/a.mp3", "/stick/AC/DC", false},
        {"What?", "/stick/What?/a.mp3", "What?/a.mp3", "/stick/What?", false},
        {"../up", "/stick/a.mp3", "a.mp3", "/stick/../up", true},
        {"/etc", "/stick/a.mp3", "a.mp3", "/stick//etc", true},
        {"..", "/stick/a.mp3", "a.mp3", "/stick/..", true},
        {"a//b", "/stick/a.mp3", "a.mp3", "/stick/a//b", true},
        {"AC/", "/stick/a.mp3", "a.mp3", "/stick/AC/", true},
        {with_zero, "/stick/a.mp3", "a.mp3", "/stick/" + with_zero, true},
    };
    for (const auto& c : cases) {
        const CopyPlan plan = copy::plan_tag_copy(list_of({"/Music/a.mp3"}), "/stick", {c.value});
        const auto& entry = plan.entries.at(0);
        EXPECT_EQ(entry.placement, (Placement{c.destination, c.line})) << c.value;
        EXPECT_EQ(entry.in_target, (Placement{"/stick/a.mp3", "a.mp3"})) << c.value;
        ASSERT_EQ(entry.folder.has_value(), !c.folder.empty()) << c.value;
        if (entry.folder) {
            EXPECT_EQ(plan.folders[*entry.folder], (PlannedFolder{c.folder, false, c.refused})) << c.value;
        }
    }
}

TEST(TagCopyPlan, OneFolderPerValueAndThePlaylistInTheTarget) {
    const CopyPlan plan = copy::plan_tag_copy(list_of({"/A/a.mp3", "/B/a.mp3", "/C/c.mp3"}), "/stick", {"Pop", "Pop", ""});
    EXPECT_EQ(plan.folders, (std::vector<PlannedFolder>{{"/stick/Pop", false, false}}));
    EXPECT_EQ(lines(plan), (std::vector<std::string>{"Pop/a.mp3", "Pop/a.mp3", "c.mp3"}));
    EXPECT_EQ(*plan.playlist, (copy::PlannedPlaylist{"/stick/playlist.m3u", WrittenFormat::M3u, true, false, false}));
    EXPECT_TRUE(plan.writes_error_list);
    EXPECT_TRUE(plan.entries[2].album_art);
    EXPECT_TRUE(plan.entries[2].counter);
}

TEST(AdvancedCopyPlan, LayoutsNumberingAndPlaylist) {
    const ListSnapshot list = list_of({"/home/u/Pop/a.mp3", "/b.mp3", "/home/u/../x/c.mp3", "/home/u/Rock/d.mp3"});
    const std::vector<std::string> albums = {"Best", "", "Best", "../x"};
    auto plan_for = [&](AdvancedLayout layout, bool number, std::string playlist = "playlist.m3u") {
        return copy::plan_advanced_copy(list, {"/stick", std::move(playlist), number, layout}, albums);
    };

    const CopyPlan tree = plan_for(AdvancedLayout::KeepStructure, false);
    EXPECT_EQ(lines(tree), (std::vector<std::string>{"home/u/Pop/a.mp3", "b.mp3", "c.mp3", "home/u/Rock/d.mp3"}));
    EXPECT_EQ(destinations(tree)[0], "/stick/home/u/Pop/a.mp3");
    EXPECT_EQ(tree.folders, (std::vector<PlannedFolder>{{"/stick/home/u/Pop", true, false},
                                                        {"/stick/home/u/../x", true, true},
                                                        {"/stick/home/u/Rock", true, false}}));
    EXPECT_FALSE(tree.entries[1].folder);  // an entry in the root goes straight into the target
    EXPECT_EQ(*tree.playlist, (copy::PlannedPlaylist{"/stick/playlist.m3u", WrittenFormat::M3u, true, false, true}));

    const CopyPlan flat = plan_for(AdvancedLayout::Flat, true, "");
    EXPECT_EQ(lines(flat), (std::vector<std::string>{"1_a.mp3", "2_b.mp3", "3_c.mp3", "4_d.mp3"}));
    EXPECT_TRUE(flat.folders.empty());
    EXPECT_FALSE(flat.playlist);

    const CopyPlan album = plan_for(AdvancedLayout::AlbumFolders, false, "mix");
    EXPECT_EQ(lines(album), (std::vector<std::string>{"Best/a.mp3", "b.mp3", "Best/c.mp3", "d.mp3"}));
    EXPECT_EQ(album.folders, (std::vector<PlannedFolder>{{"/stick/Best", false, false}, {"/stick/../x", false, true}}));
    EXPECT_EQ(album.playlist->path, "/stick/mix");
    EXPECT_TRUE(album.entries[0].album_art && album.entries[0].counter);
}

}  // namespace
