/*
 * Tests the playlist writer end to end. It checks the exact M3U and WPL layouts, the extension
 * added to a chosen name, and how entries become WPL text through an optional entity dictionary.
 * It also covers the Unicode question dialog, reading written lists back to the same entries, and
 * the numbered temporary playlist. When TRACKFERRY_XML_PARSER is defined, a Qt XML parser also
 * checks that every WPL form is well-formed XML.
 */
#include "playlists/playlist_writer.h"

#include <gtest/gtest.h>

#ifdef TRACKFERRY_XML_PARSER
#include <QByteArray>
#include <QXmlStreamReader>
#endif

#include "fake_seams.h"
#include "playlists/m3u_reader.h"
#include "program_run.h"
#include "playlists/temporary_playlist.h"
#include "playlists/wpl_reader.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using playlists::WrittenFormat;
using testing_support::TempDir;

// The nine fixed CRLF-ended lines that open every written WPL.
const std::string wpl_head =
    "<?wpl version=\"1.0\"?>\r\n"
    "<smil>\r\n"
    "    <head>\r\n"
    "         <meta name=\"Generator\" content=\"Microsoft Windows Media Player -- 9.0.0.3075\"/>\r\n"
    "         <author/>\r\n"
    "         <title>Created with Zumaro Trackferry 2.06</title>\r\n"
    "    </head>\r\n"
    "    <body>\r\n"
    "        <seq>\r\n";
const std::string wpl_tail = "        </seq>\r\n    </body>\r\n</smil>\r\n";

// Lines are written exactly as given, with no escaping, so callers must pass text already in the
// format's form. The flag adds only the "#Created with" comment line. Empty lists give just the
// header, or the head and tail.
TEST(PlaylistWriter, WritesTheLayoutsByteForByte) {
    const std::vector<std::string> lines = {"/Music/Pop/a.mp3", "R&B <live> \"x\".mp3"};
    EXPECT_EQ(playlists::m3u_playlist_text(lines, true),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n/Music/Pop/a.mp3\r\nR&B <live> \"x\".mp3\r\n");
    EXPECT_EQ(playlists::m3u_playlist_text(lines, false), "#EXTM3U\r\n/Music/Pop/a.mp3\r\nR&B <live> \"x\".mp3\r\n");
    // 9 head lines, one media line per entry (lines are XML text already), 3 tail lines.
    EXPECT_EQ(playlists::wpl_playlist_text(lines),
              wpl_head + "             <media src=\"/Music/Pop/a.mp3\"/>\r\n" +
                  "             <media src=\"R&B <live> \"x\".mp3\"/>\r\n" + wpl_tail);
    EXPECT_EQ(playlists::m3u_playlist_text({}, false), "#EXTM3U\r\n");
    EXPECT_EQ(playlists::wpl_playlist_text({}), wpl_head + wpl_tail);
}

// The extension check is case-sensitive, so "mix.M3U" gains ".m3u". Another format's extension is
// kept and the new one is added after it. A dot in a folder name is not taken as an extension.
TEST(PlaylistWriter, AppendsTheExtensionUnlessItIsExactlyThere) {
    const struct {
        const char* chosen;
        WrittenFormat format;
        const char* written;
    } cases[] = {
        {"/t/mix.m3u", WrittenFormat::M3u, "/t/mix.m3u"},
        {"/t/mix", WrittenFormat::M3u, "/t/mix.m3u"},
        {"/t/mix.M3U", WrittenFormat::M3u, "/t/mix.M3U.m3u"},
        {"/t/mix.wpl", WrittenFormat::M3u, "/t/mix.wpl.m3u"},
        {"/t.v2/mix", WrittenFormat::Wpl, "/t.v2/mix.wpl"},
        {"/t/mix.wpl", WrittenFormat::Wpl, "/t/mix.wpl"},
    };
    for (const auto& c : cases) EXPECT_EQ(playlists::with_written_extension(c.chosen, c.format), c.written) << c.chosen;
}

TEST(PlaylistWriter, UnicodeFormIsTheFileNameInUtf8ThroughTheDictionary) {
    TempDir dir;
    playlists::TCharToEntityTranslator translator;
    // The dictionary maps single bytes, so only the lead byte C3 of "é" is replaced and A9 is left
    // as a raw byte.
    translator.SetDictionaryFile(dir.write("Latin.ini", "&=&amp;\r\n\xC3=&#195;\r\n").string());
    // Only the file name is kept, not its folder.
    EXPECT_EQ(playlists::unicode_entry("/Music/Caf\xC3\xA9 & Co.mp3", translator), "Caf&#195;\xA9 &amp; Co.mp3");
    // A name that is not UTF-8 is not passed on as it is.
    EXPECT_EQ(playlists::unicode_entry("/Music/Caf\xE9.mp3", translator), "Caf\xEF\xBF\xBD.mp3");

    const std::vector<std::string> entries = {"/Music/a&b.mp3"};
    // With a dictionary, WPL lines are bare file names. Without one they keep the full path and
    // are XML-escaped. M3U lines are left unchanged either way.
    EXPECT_EQ(playlists::playlist_only_lines(entries, WrittenFormat::Wpl, &translator),
              std::vector<std::string>{"a&amp;b.mp3"});
    EXPECT_EQ(playlists::playlist_only_lines(entries, WrittenFormat::Wpl, nullptr),
              std::vector<std::string>{"/Music/a&amp;b.mp3"});
    EXPECT_EQ(playlists::playlist_only_lines(entries, WrittenFormat::M3u, &translator), entries);
}

TEST(PlaylistWriter, WritesEachLineAsTextOfItsFormat) {
    TempDir dir;
    // Only the & and C3 keys are defined in this file, so the other specials fall back to plain
    // escaping.
    playlists::TCharToEntityTranslator dictionary;  // knows "&" and one lead byte, not the other specials
    dictionary.SetDictionaryFile(dir.write("Latin.ini", "&=&#38;\r\n\xC3=&#195;\r\n").string());
    const struct {
        WrittenFormat format;
        const playlists::TCharToEntityTranslator* unicode;
        std::string line;
        std::string written;
    } cases[] = {
        {WrittenFormat::M3u, nullptr, "../Album/R&B <1>.mp3", "../Album/R&B <1>.mp3"},
        {WrittenFormat::M3u, &dictionary, "../Album/R&B <1>.mp3", "../Album/R&B <1>.mp3"},
        {WrittenFormat::Wpl, nullptr, "../Album/R&B <1> \"x\" 'y'.mp3",
         "../Album/R&amp;B &lt;1&gt; &quot;x&quot; &apos;y&apos;.mp3"},
        {WrittenFormat::Wpl, nullptr, "&amp; caf\xE9.mp3", "&amp;amp; caf\xE9.mp3"},
        // What the dictionary replaces is not escaped again; what it leaves alone is.
        {WrittenFormat::Wpl, &dictionary, "../Album/R&B <1> \"x\".mp3", "../Album/R&#38;B &lt;1&gt; &quot;x&quot;.mp3"},
        {WrittenFormat::Wpl, &dictionary, "caf\xC3\xA9 \xE9.mp3", "caf&#195;\xA9 \xEF\xBF\xBD.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlists::written_line(c.line, c.format, c.unicode), c.written) << c.line;
}

#ifdef TRACKFERRY_XML_PARSER
// The src of each media element a real XML parser finds, then its error when it meets one.
std::vector<std::string> parsed_media_sources(const std::string& playlist) {
    QXmlStreamReader reader(QByteArray::fromStdString(playlist));
    std::vector<std::string> sources;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("media"))
            sources.push_back(reader.attributes().value(QStringLiteral("src")).toString().toStdString());
    }
    // The error is added after the sources found before it, so a mismatch shows how far parsing
    // got.
    if (reader.hasError()) sources.push_back("error: " + reader.errorString().toStdString());
    return sources;
}

// Every form must parse. Plain lines keep full paths, while both Unicode forms, with Latin.ini or
// with no dictionary loaded, give bare file names.
TEST(PlaylistWriter, WrittenWplIsWellFormedXmlInEveryForm) {
    const std::vector<std::string> names = {"R&B.mp3", "a<b>.mp3", "say \"hi\".mp3", "it's.mp3",
                                            "&amp; caf\xC3\xA9.mp3"};
    std::vector<std::string> entries;
    for (const auto& name : names) entries.push_back("/Music/" + name);
    playlists::TCharToEntityTranslator latin;
    latin.SetDictionaryFile(testing_support::built_program("Latin.ini").string());
    const playlists::TCharToEntityTranslator no_dictionary;
    const struct {
        const char* form;
        const playlists::TCharToEntityTranslator* unicode;
        const std::vector<std::string>& sources;
    } cases[] = {
        {"plain", nullptr, entries},
        {"Unicode through Latin.ini", &latin, names},
        {"Unicode without a dictionary", &no_dictionary, names},
    };
    for (const auto& c : cases) {
        const auto lines = playlists::playlist_only_lines(entries, WrittenFormat::Wpl, c.unicode);
        EXPECT_EQ(parsed_media_sources(playlists::wpl_playlist_text(lines)), c.sources) << c.form;
    }
}
#endif

TEST(PlaylistWriter, AsksForTheFormatWithLatinIniFromTheProgramFolder) {
    TempDir app;
    testing_support::ScriptedDialogs dialogs;
    playlists::TCharToEntityTranslator translator;
    // The scripted answers are used in order, so the first call returns true and the second false.
    dialogs.answers = {seams::MessageAnswer::Yes, seams::MessageAnswer::No};
    EXPECT_TRUE(playlists::ask_unicode_format(dialogs, app.path(), translator));
    EXPECT_FALSE(playlists::ask_unicode_format(dialogs, app.path(), translator));
    // The dictionary path is set to Latin.ini in the given program folder even though no such file
    // exists there.
    EXPECT_EQ(translator.DictionaryFile(), (app / "Latin.ini").string());
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Want you use the new UNICODE format?\r\nMust be use in the new XP SP2 Player");
    EXPECT_EQ(dialogs.shown[0].caption, "Description");
    EXPECT_EQ(dialogs.shown[0].buttons, seams::MessageButtons::YesNo);
}

// Names holding ':' and '\\' are legal on Linux and must not be treated as drive letters or
// separators on the way back. Full paths are read relative to the temp folder, and bare names
// relative to Music.
TEST(PlaylistWriter, ReadersReadEveryWrittenFormBackToTheSameEntries) {
    TempDir dir;
    const std::string folder = fs::canonical(dir.path()).string();
    const std::vector<std::string> entries = {folder + "/Music/a.mp3", folder + "/Music/R&B.mp3",
                                              folder + "/Music/caf\xC3\xA9.mp3",
                                              folder + "/Music/R&B \"Night\" <1>.mp3",
                                              // Linux names that look like Windows paths.
                                              folder + "/Music/1:intro.mp3", folder + "/Music/x\\y.mp3"};
    for (const auto& entry : entries) dir.write(entry.substr(folder.size() + 1), "");

    std::vector<std::string> names;
    for (const auto& entry : entries) names.emplace_back(playlists::entry_file_name(entry));
    const fs::path music = folder + "/Music";
    EXPECT_EQ(playlists::read_m3u_text(playlists::m3u_playlist_text(entries, true), dir.path()).entries, entries);
    EXPECT_EQ(playlists::read_m3u_text(playlists::m3u_playlist_text(names, false), music).entries, entries);

    playlists::TEntityToCharTranslator reading;
    // HTML.ini decodes the entities that Latin.ini and plain escaping produce, so both WPL forms
    // read back to the original entries.
    reading.SetDictionaryFile(testing_support::built_program("HTML.ini").string());
    playlists::TCharToEntityTranslator writing;
    writing.SetDictionaryFile(testing_support::built_program("Latin.ini").string());
    const auto plain = playlists::playlist_only_lines(entries, WrittenFormat::Wpl, nullptr);
    EXPECT_EQ(playlists::read_wpl_text(playlists::wpl_playlist_text(plain), dir.path(), reading).entries, entries);
    const auto unicode = playlists::playlist_only_lines(entries, WrittenFormat::Wpl, &writing);
    EXPECT_EQ(unicode[1], "R&amp;B.mp3");
    EXPECT_EQ(playlists::read_wpl_text(playlists::wpl_playlist_text(unicode), music, reading).entries, entries);
}

// The names tried are playlist.ext, then playlist-1.ext, and so on. An existing symbolic link
// counts as taken and is not written through, so the missing link target is never created. A
// missing folder throws.
TEST(TemporaryPlaylist, TakesTheNextFreeNumberedNameAndNeverWritesThroughALink) {
    TempDir temp;
    const std::vector<std::string> lines = {"/Music/a.mp3"};
    EXPECT_EQ(playlists::write_temporary_playlist(temp.path(), WrittenFormat::M3u, lines), temp / "playlist.m3u");
    EXPECT_EQ(playlists::write_temporary_playlist(temp.path(), WrittenFormat::M3u, lines), temp / "playlist-1.m3u");
    EXPECT_EQ(testing_support::read_file(temp / "playlist-1.m3u"),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n/Music/a.mp3\r\n");

    fs::create_symlink(temp / "victim", temp / "playlist.wpl");
    EXPECT_EQ(playlists::write_temporary_playlist(temp.path(), WrittenFormat::Wpl, lines), temp / "playlist-1.wpl");
    EXPECT_FALSE(fs::exists(temp / "victim"));

    EXPECT_THROW(playlists::write_temporary_playlist(temp / "gone", WrittenFormat::M3u, lines), std::system_error);
}

// Any line holding CR or LF is dropped from both formats, because it would break into separate
// lines. fits_on_one_line applies the same test, so callers can report what was left out.
TEST(TemporaryPlaylist, LeavesOutALineThatWouldSplitInTwo) {
    TempDir temp;
    const std::vector<std::string> lines = {"/Music/a\nb.mp3", "/Music/c.mp3", "/Music/d\r.mp3", "/Music/e\r\n.mp3"};
    EXPECT_EQ(testing_support::read_file(playlists::write_temporary_playlist(temp.path(), WrittenFormat::M3u, lines)),
              "#EXTM3U\r\n#Created with Zumaro Trackferry 2.06\r\n/Music/c.mp3\r\n");
    EXPECT_EQ(testing_support::read_file(playlists::write_temporary_playlist(temp.path(), WrittenFormat::Wpl, lines)),
              wpl_head + "             <media src=\"/Music/c.mp3\"/>\r\n" + wpl_tail);
    // The caller finds the same lines left out, to say so.
    EXPECT_FALSE(playlists::fits_on_one_line(lines[0]));
    EXPECT_TRUE(playlists::fits_on_one_line(lines[1]));
    EXPECT_FALSE(playlists::fits_on_one_line(lines[2]));
}

}  // namespace
