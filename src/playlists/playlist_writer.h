#pragma once
// The two playlist layouts the program writes, M3U and WPL, and the forms an
// entry takes in them. A line becomes the text it is in its format first
// (written_line: M3U takes 8-bit text as it is, WPL takes XML text); the
// layouts then write the lines as they get them, each ended by CR LF, the
// last one too.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "playlists/char_to_entity_translator.h"
#include "seams/dialogs.h"

namespace playlists {

enum class WrittenFormat { M3u, Wpl };

// ".m3u" or ".wpl".
std::string_view written_extension(WrittenFormat format);

// The path with the format's extension appended unless it already ends in
// exactly that extension (letter case counts): "mix" -> "mix.m3u",
// "mix.M3U" -> "mix.M3U.m3u", "mix.m3u" stays.
std::string with_written_extension(std::string_view path, WrittenFormat format);

// Whether a line can be written as one line of a playlist: a CR or LF in it
// would split it in two, and neither half names the file. Lines that cannot
// are left out of a playlist, and whoever writes it says so.
bool fits_on_one_line(std::string_view line);

// The entries whose line (lines[i] for entries[i]) does not fit on one line.
std::vector<std::string> entries_left_out(std::span<const std::string> entries, std::span<const std::string> lines);

// The part of an entry after its last "/".
std::string_view entry_file_name(std::string_view entry);

// The text as XML character data or attribute value: & < > " ' as the
// entities &amp; &lt; &gt; &quot; &apos;, everything else as it is.
std::string xml_text(std::string_view text);

// The text a playlist line becomes inside a playlist of the format: in M3U
// the line as it is; in WPL the line as XML text, or with `unicode` the line
// as UTF-8 (bytes that are not UTF-8 become U+FFFD) with each byte the
// dictionary replaces written as the dictionary says and the other XML
// specials as xml_text writes them.
std::string written_line(std::string_view line, WrittenFormat format, const TCharToEntityTranslator* unicode);

// The Unicode form of an entry: the WPL line of its file name through the dictionary.
std::string unicode_entry(std::string_view entry, const TCharToEntityTranslator& translator);

// The lines of a playlist of the whole list that copies nothing, written for
// the format: the full paths, or in WPL with `unicode` the Unicode forms
// (bare file names).
std::vector<std::string> playlist_only_lines(std::span<const std::string> entries, WrittenFormat format,
                                             const TCharToEntityTranslator* unicode);

// "#EXTM3U", with the full header "#Created with <caption>", then the lines.
std::string m3u_playlist_text(std::span<const std::string> lines, bool full_header);

// The WPL head with the title "Created with <caption>", one media element per
// line, and the tail. The lines are XML text already (see written_line) and
// go in as they are.
std::string wpl_playlist_text(std::span<const std::string> lines);

// The format's text; `full_header` matters for M3U only (WPL has one head).
std::string playlist_text(WrittenFormat format, std::span<const std::string> lines, bool full_header);

// Asks whether WPL entries are written in the Unicode form, after pointing the
// translator at Latin.ini in the program's folder (read once per name).
bool ask_unicode_format(seams::Dialogs& dialogs, const std::filesystem::path& app_dir,
                        TCharToEntityTranslator& translator);

}  // namespace playlists
