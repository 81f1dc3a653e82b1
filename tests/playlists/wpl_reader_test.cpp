/*
 * Checks the WPL reader through read_wpl_playlist, using one fixture folder. The fixture builds an
 * app folder whose HTML.ini maps entities to characters. Next to the list it puts songs with an
 * ampersand, a UTF-8 name and a non-UTF-8 name, plus a directory named like a song. read() wraps
 * the given media lines in a fixed WPL header and footer, writes lists/mix.wpl and reads it.
 * Entries are resolved against the lists folder and compared as absolute paths under the canonical
 * root. Other tests cover reading without a dictionary through read_wpl_text, and a list that
 * cannot be opened.
 */
#include "playlists/wpl_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "temp_dir.h"

namespace {

using playlists::PlaylistMessage;
using playlists::PlaylistReadRequest;
using playlists::read_wpl_playlist;

class WplReaderTest : public ::testing::Test {
protected:
    WplReaderTest() {
        // Each line maps an entity to the text it stands for, so "&amp;" in a src must become "&"
        // before the file is looked up.
        dir.write("app/HTML.ini", "&amp;=&\n&apos;='\n");
        dir.write("lists/a.mp3", "");
        dir.write("lists/R&B.mp3", "");
        dir.write("lists/caf\xC3\xA9.mp3", "");
        // This name holds a byte that is not valid UTF-8, so a src spelling it must find no file.
        dir.write("lists/caf\xE9.mp3", "");  // a name that is not UTF-8 can exist here
        dir.write("Music/b.mp3", "");
        // A directory with a song's name, so entries must be regular files, not merely existing
        // paths.
        std::filesystem::create_directory(dir / "lists/folder.mp3");
        // Canonical, so that expected paths match the resolved paths the reader returns.
        root = std::filesystem::canonical(dir.path()).string();
    }

    // Reads a WPL holding the program's header and `media_lines`.
    playlists::PlaylistReadResult read(const std::string& media_lines, const std::string& app = "app") {
        const auto playlist =
            dir.write("lists/mix.wpl", "<?wpl version=\"1.0\"?>\r\n<smil>\r\n<body>\r\n<seq>\r\n" +
                                           media_lines + "</seq>\r\n</body>\r\n</smil>\r\n");
        // The lists folder is passed as the base that relative sources resolve against, and the
        // app folder as the place to look for HTML.ini.
        return read_wpl_playlist(PlaylistReadRequest{playlist, root + "/lists", dir / app});
    }

    testing_support::TempDir dir;
    std::string root;
};

TEST_F(WplReaderTest, TakesTheSourceOfTheFirstMediaElementOfALine) {
    struct Case {
        std::string line;
        std::vector<std::string> entries;  // relative to the temporary folder
    };
    const Case cases[] = {
        {"<media src=\"a.mp3\"/>", {"lists/a.mp3"}},
        {"  <media src=\"a.mp3\" tid=\"{1}\"/>", {"lists/a.mp3"}},
        {"<media src=\"a.mp3\" cid=\"{2}\" tid=\"{1}\"/>", {"lists/a.mp3"}},
        // The content id ends the src wherever it stands, so the track id stays in it.
        {"<media src=\"a.mp3\" tid=\"{1}\" cid=\"{2}\"/>", {}},
        {"<media src=\"a.mp3\">", {}},     // no end of the element
        {"\"/><media src=\"a.mp3\"", {}},  // the end lies before the src
        {"<media src=\"a.mp3\"/><media src=\"R&amp;B.mp3\"/>", {"lists/a.mp3"}},
        {"<media src=\"../Music/b.mp3\"/>", {"Music/b.mp3"}},
        {"<media src=\"..\\Music\\b.mp3\"/>", {"Music/b.mp3"}},  // written on Windows
        {"<media src=\"" + root + "/lists/../Music/b.mp3\"/>", {"Music/b.mp3"}},
        {"<media src=\"R&amp;B.mp3\"/>", {"lists/R&B.mp3"}},
        {"<media src=\"caf\xC3\xA9.mp3\"/>", {"lists/caf\xC3\xA9.mp3"}},
        {"<media src=\"caf\xE9.mp3\"/>", {}},  // not UTF-8
        {"<media src=\"gone.mp3\"/>", {}},
        {"<media src=\"folder.mp3\"/>", {}},
        {"<media src=\"C:\\Music\\b.mp3\"/>", {}},  // a drive names no file here
        {"<media\n src=\"a.mp3\"/>", {}},           // split over two lines
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        // Expected entries are written relative to the temporary folder and made absolute here.
        for (const auto& e : c.entries) expected.push_back(root + "/" + e);
        const auto result = read(c.line + "\r\n");
        EXPECT_EQ(result.entries, expected) << c.line;
        EXPECT_TRUE(result.messages.empty()) << c.line;
        // Sources naming no file are dropped without a message and without being listed as
        // missing.
        EXPECT_TRUE(result.missing.empty()) << c.line;
    }
}

TEST_F(WplReaderTest, KeepsFileOrderAndDuplicates) {
    const auto result = read(
        "<media src=\"../Music/b.mp3\"/>\n<media src=\"gone.mp3\"/>\n<media src=\"a.mp3\"/>\n"
        "<media src=\"a.mp3\"/>\n");
    // The missing gone.mp3 is left out while the others keep their file order, and a repeated
    // a.mp3 appears twice.
    EXPECT_EQ(result.entries, (std::vector<std::string>{root + "/Music/b.mp3", root + "/lists/a.mp3",
                                                        root + "/lists/a.mp3"}));
}

TEST_F(WplReaderTest, AMissingDictionaryIsReportedAndReadingGoesOn) {
    // Pointing the app folder at a place without HTML.ini.
    const auto result = read("<media src=\"a.mp3\"/>\n", "no-such-app");
    ASSERT_EQ(result.messages.size(), 1u);
    // The missing dictionary yields exactly one Plain message, and the entry is still read.
    EXPECT_EQ(result.messages[0].kind, PlaylistMessage::Kind::Plain);
    EXPECT_EQ(result.messages[0].text, "HTML.INI not found");
    EXPECT_EQ(result.entries, std::vector<std::string>{root + "/lists/a.mp3"});
}

TEST_F(WplReaderTest, WithoutAnyDictionaryEntitiesStayAsWritten) {
    // A default-constructed translator knows no entities, so "&amp;" stays literal in the
    // looked-up name.
    const playlists::TEntityToCharTranslator no_dictionary;
    dir.write("lists/Tom&amp;Jerry.mp3", "");
    const auto result = playlists::read_wpl_text(
        "<media src=\"R&amp;B.mp3\"/>\n<media src=\"Tom&amp;Jerry.mp3\"/>\n", root + "/lists", no_dictionary);
    // R&amp;B.mp3 exists only as R&B.mp3 and is dropped. The file literally named
    // Tom&amp;Jerry.mp3 is found.
    EXPECT_EQ(result.entries, std::vector<std::string>{root + "/lists/Tom&amp;Jerry.mp3"});
}

TEST_F(WplReaderTest, APlaylistThatCannotBeOpenedIsAnError) {
    // Failing to open the list throws std::system_error rather than returning an empty result.
    EXPECT_THROW(read_wpl_playlist(PlaylistReadRequest{dir / "none.wpl", dir.path(), dir / "app"}),
                 std::system_error);
}

}  // namespace
