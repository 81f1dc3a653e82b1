/*
 * Tests how a playlist's format is chosen from its name and its first two lines, and how each
 * entry point reads it with the chosen reader. The open command, the recent list, dropped files
 * and the command line are checked separately. Each entry point has its own rules for formats and
 * for a playlist that cannot be opened.
 */
#include "playlists/playlist_detection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "temp_dir.h"

namespace playlists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TempDir;

// A UTF-8 byte order mark; placed before "#EXTM3U" it stops the header from matching.
const std::string bom = "\xEF\xBB\xBF";
// The text expected when a list is read as M3U without a plain "#EXTM3U" header.
const std::string nowinamp = "NOT a standard Winamp list";

std::vector<std::string> message_texts(const PlaylistReadResult& result) {
    std::vector<std::string> texts;
    for (const auto& m : result.messages) texts.push_back(m.text);
    return texts;
}

// An .fpl extension, in any case, wins before the content is looked at, but only on the final path
// component. After that the first line decides. An iTunes library needs the XML header and exactly
// the plist doctype as its second line; any other second line gives None. "[playlist]" must match
// in case. Anything else is M3U, flagged as not Winamp unless the first line is exactly "#EXTM3U".
TEST(PlaylistDetection, OpenCommandTestsInOrder) {
    using F = PlaylistFormat;
    const std::string xml(xml_header);
    const std::string plist(plist_doctype);
    const struct {
        std::string name, first, second;
        F format;
        bool not_winamp;
    } cases[] = {
        {"a.fpl", "#EXTM3U", "", F::Fpl, false},  // the extension comes first
        {"a.FpL", "[playlist]", "", F::Fpl, false},
        {"lists/.fpl", "#EXTM3U", "", F::Fpl, false},
        {"a.fpl/list", "#EXTM3U", "", F::M3u, false},
        {"a.m3u", "MPCPLAYLIST", "", F::Mpc, false},
        {"a.pls", "#EXTM3U", "", F::M3u, false},
        {"a.m3u", "<?wpl version=\"1.0\"?>", "", F::Wpl, false},
        {"a.xml", xml, plist, F::Itunes, false},
        {"a.xml", xml, "<plist version=\"1.0\">", F::None, false},
        {"a.xml", xml, plist + " ", F::None, false},
        {"a.m3u", "[playlist]", "", F::Pls, false},
        {"a.m3u", "[Playlist]", "", F::M3u, true},
        {"a.m3u", bom + "#EXTM3U", "", F::M3u, true},
        {"a.m3u", "#EXTM3U ", "", F::M3u, true},
        {"a.m3u", "", "", F::M3u, true},
        {"a.fpl.m3u", "/music/a.mp3", "", F::M3u, true},
    };
    for (const auto& c : cases) {
        const Detection d = detect_opened_playlist(c.name, {c.first, c.second});
        EXPECT_EQ(d.format, c.format) << c.name << " " << c.first;
        EXPECT_EQ(d.not_winamp_list, c.not_winamp) << c.name << " " << c.first;
    }
}

// The recent list does not know MPC, so an MPC header falls through to flagged M3U.
TEST(PlaylistDetection, RecentListKnowsOnlyWrittenFormatsAndPls) {
    using F = PlaylistFormat;
    EXPECT_EQ(detect_recent_playlist({"#EXTM3U", ""}).format, F::M3u);
    EXPECT_EQ(detect_recent_playlist({"<?wpl version=\"1.0\"?>", ""}).format, F::Wpl);
    EXPECT_EQ(detect_recent_playlist({"[playlist]", ""}).format, F::Pls);
    const Detection mpc = detect_recent_playlist({"MPCPLAYLIST", ""});
    EXPECT_EQ(mpc.format, F::M3u);
    EXPECT_TRUE(mpc.not_winamp_list);
}

// The folder reported is always the playlist's own. An .fpl yields no entries and no message. A
// WPL read with no HTML.INI in the program folder still lists its entry, but adds that message.
TEST(PlaylistDetection, ReadsWithTheChosenReader) {
    TempDir dir;
    const auto a = dir.write("a.mp3", "").string();
    const auto app_dir = dir / "app";
    std::filesystem::create_directory(app_dir);
    const struct {
        std::string name, text;
        PlaylistFormat format;
        std::vector<std::string> entries, messages;
    } cases[] = {
        {"bom.m3u", bom + "#EXTM3U\r\na.mp3\r\n", PlaylistFormat::M3u, {a}, {nowinamp}},
        {"pls.m3u", "[playlist]\nFile1=a.mp3\n", PlaylistFormat::Pls, {a}, {}},
        {"empty.m3u", "", PlaylistFormat::M3u, {}, {nowinamp}},
        {"plain.txt", "a.mp3\n", PlaylistFormat::M3u, {a}, {nowinamp}},
        {"other.xml", std::string(xml_header) + "\n<root/>\n", PlaylistFormat::None, {}, {}},
        {"list.mpcpl", "MPCPLAYLIST\n1,filename,a.mp3\n", PlaylistFormat::Mpc, {a}, {}},
        {"m3u.fpl", "#EXTM3U\na.mp3\n", PlaylistFormat::Fpl, {}, {}},
        {"list.wpl",
         "<?wpl version=\"1.0\"?>\n<media src=\"a.mp3\"/>\n",
         PlaylistFormat::Wpl,
         {a},
         {"HTML.INI not found"}},
    };
    for (const auto& c : cases) {
        const auto loaded = read_playlist(playlist_request(dir.write(c.name, c.text), app_dir));
        EXPECT_EQ(loaded.format, c.format) << c.name;
        EXPECT_EQ(loaded.folder, dir.path()) << c.name;
        EXPECT_EQ(loaded.result.entries, c.entries) << c.name;
        EXPECT_EQ(message_texts(loaded.result), c.messages) << c.name;
    }
}

// The not-Winamp text is looked up under [MISC] NOWINAMP in language.lng in the program folder. It
// comes first as a plain message, before anything the reader adds.
TEST(PlaylistDetection, NotWinampMessageComesFromTheCatalogueAndPrecedesTheReaders) {
    TempDir dir;
    dir.write("language.lng", "[MISC]\nNOWINAMP=Keine Winamp-Liste\n");
    const auto playlist =
        dir.write("Library.txt", "<key>Location</key><string>file://localhost/x.mp3</string>\n");
    const auto loaded = read_playlist(playlist_request(playlist, dir.path()));
    ASSERT_FALSE(loaded.result.messages.empty());
    EXPECT_EQ(loaded.result.messages[0].kind, PlaylistMessage::Kind::Plain);
    EXPECT_EQ(loaded.result.messages[0].text, "Keine Winamp-Liste");
}

// Opening and dropping throw when the playlist cannot be read, whereas the recent list just gives
// nothing.
TEST(PlaylistDetection, PlaylistThatCannotBeOpenedIsAnError) {
    TempDir dir;
    EXPECT_THROW(read_playlist(playlist_request(dir / "gone.m3u", dir.path())), std::system_error);
    EXPECT_THROW(read_dropped_playlist(playlist_request(dir.path(), dir.path())), std::system_error);
    EXPECT_EQ(read_recent_playlist(playlist_request(dir / "gone.m3u", dir.path())), std::nullopt);
    EXPECT_EQ(read_recent_playlist(playlist_request(dir.path(), dir.path())), std::nullopt);
}

// Only a single argument is read. Only ".pls" and a lower-case ".m3u" pick a reader; other
// extensions give None with no entries. A missing .pls gives an empty Pls result, but a missing
// .m3u throws.
TEST(PlaylistDetection, CommandLineGoesByTheExtensionAlone) {
    TempDir dir;
    const auto a = dir.write("Lists/a.mp3", "").string();
    for (const char* name : {"mix.m3u", "mix.M3U", "mix.pls", "mix.wpl", "mix"})
        dir.write(std::string("Lists/") + name, "[playlist]\nFile1=a.mp3\n");
    using F = PlaylistFormat;
    const struct {
        std::vector<std::string> arguments;
        std::optional<F> format;
        std::vector<std::string> entries;
    } cases[] = {
        {{}, std::nullopt, {}},
        {{"Lists/mix.m3u", "Lists/mix.pls"}, std::nullopt, {}},
        {{"Lists/mix.pls"}, F::Pls, {a}},
        {{"Lists/mix.m3u"}, F::M3u, {}},  // PLS text read as M3U names no file
        {{"Lists/mix.M3U"}, F::None, {}},
        {{"Lists/mix.wpl"}, F::None, {}},
        {{"Lists/mix"}, F::None, {}},
        {{"Lists/gone.pls"}, F::Pls, {}},
    };
    for (const auto& c : cases) {
        const auto loaded = read_command_line_playlist(c.arguments, dir.path(), dir.path());
        ASSERT_EQ(loaded.has_value(), c.format.has_value()) << testing::PrintToString(c.arguments);
        if (!loaded) continue;
        EXPECT_EQ(loaded->format, *c.format) << c.arguments[0];
        EXPECT_EQ(loaded->folder, dir / "Lists") << c.arguments[0];
        EXPECT_EQ(loaded->result.entries, c.entries) << c.arguments[0];
    }
    EXPECT_THROW(read_command_line_playlist({"gone.m3u"}, dir.path(), dir.path()), std::system_error);
}

// A file is read only when its header says what it is, or when a headerless first line names an
// existing file. An .fpl with an M3U header is read as M3U here, unlike the open command. MPC and
// iTunes lists, an #EXTINF-first list and a sound file all give nothing.
TEST(PlaylistDetection, DroppedFilesAreReadOnlyWhenPlainlyPlaylists) {
    TempDir dir;
    const auto a = dir.write("a.mp3", "ID3").string();
    dir.write("Music/b.mp3", "");
    const auto b = std::filesystem::canonical(dir / "Music").string() + "/b.mp3";
    const struct {
        std::string name, text;
        std::optional<PlaylistFormat> format;
        std::vector<std::string> entries;
    } cases[] = {
        {"x.m3u", "#EXTM3U\na.mp3\n", PlaylistFormat::M3u, {a}},
        {"x.pls", "[playlist]\nFile1=a.mp3\n", PlaylistFormat::Pls, {a}},
        {"x.txt", "Music\\b.mp3\na.mp3\n", PlaylistFormat::M3u, {b, a}},  // headerless, first line a file
        {"x.m3u", "#EXTINF:1,a\na.mp3\n", std::nullopt, {}},
        {"x.fpl", "#EXTM3U\n", PlaylistFormat::M3u, {}},
        {"x.mpcpl", "MPCPLAYLIST\n1,filename,a.mp3\n", std::nullopt, {}},
        {"x.xml", std::string(xml_header) + "\n" + std::string(plist_doctype) + "\n", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto loaded = read_dropped_playlist(playlist_request(dir.write(c.name, c.text), dir.path()));
        ASSERT_EQ(loaded.has_value(), c.format.has_value()) << c.text;
        if (!loaded) continue;
        EXPECT_EQ(loaded->format, *c.format) << c.text;
        EXPECT_EQ(loaded->result.entries, c.entries) << c.text;
        EXPECT_THAT(loaded->result.messages, IsEmpty());
    }
    EXPECT_EQ(read_dropped_playlist(playlist_request(a, dir.path())), std::nullopt);
}

}  // namespace
}  // namespace playlists
