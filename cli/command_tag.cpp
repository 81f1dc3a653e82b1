// trackferry tag: scripted tag edits through the same tag-layer calls as the
// save buttons of the tag window.
#include <charconv>
#include <optional>
#include <system_error>

#include "arguments.h"
#include "command.h"
#include "file_problem.h"
#include "formats/format_summary.h"
#include "platform/text_file.h"
#include "stream_error_reporter.h"
#include "tags/file_tags.h"
#include "tags/genre_list.h"
#include "tags/tag_text.h"

namespace cli {
namespace {

using tags::TagResult;

// An empty optional means that tag is not written at all. v2 holds both the text fields and the
// ID3v2-only fields.
struct TagEdits {
    std::optional<tags::Id3v1Edit> v1;  // nothing when the ID3v1 tag is not to be written
    std::optional<tags::Id3v2Edit> v2;
};

// Absent gives nullopt, while a given but empty value gives an empty u16string. That difference
// lets an empty value clear a field instead of leaving it.
std::optional<std::u16string> text_option(const Arguments& parsed, const std::string& name) {
    const auto found = parsed.options.find(name);
    if (found == parsed.options.end()) return std::nullopt;
    return tags::utf8_to_utf16(found->second);
}

// Accepts only plain decimal digits up to 255. "-1" fails in from_chars, "12x" leaves end short of
// the text, and "256" exceeds the range.
std::optional<std::uint8_t> rating_option(const Arguments& parsed, const std::string& name) {
    const auto found = parsed.options.find(name);
    if (found == parsed.options.end()) return std::nullopt;
    const std::string& value = found->second;
    unsigned rating = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rating);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || rating > 255)
        throw UsageError(name + " needs a number from 0 to 255");
    return static_cast<std::uint8_t>(rating);
}

// Reads the whole picture before any file is changed. A read failure is a CommandFailure, not a
// usage error.
std::optional<std::string> cover_option(const Arguments& parsed) {
    const auto found = parsed.options.find("--cover");
    if (found == parsed.options.end()) return std::nullopt;
    std::string picture;
    try {
        picture = platform::read_file(found->second);
    } catch (const std::system_error& error) {
        throw CommandFailure("cannot read the picture " + found->second + ": " + file_problem_text(error.code()));
    }
    if (!tags::looks_like_jpeg(picture)) throw CommandFailure(found->second + " is no JPEG picture");
    return picture;
}

// The ID3v1 tag holds a genre of the list and a track from 0 to 255 only.
void check_id3v1_values(const tags::Id3v1Edit& edit) {
    // An empty genre passes, because it only clears the field. A non-empty one must have a number
    // in the genre list.
    if (edit.genre && !edit.genre->empty() && !tags::genre_number(tags::to_utf8(*edit.genre)))
        throw UsageError("the ID3v1 genre list has no genre \"" + tags::to_utf8(*edit.genre) +
                         "\" (use --v2 for other genres)");
    if (edit.track && !edit.track->empty()) {
        const std::string track = tags::to_utf8(*edit.track);
        int number = 0;
        const auto [end, error] = std::from_chars(track.data(), track.data() + track.size(), number);
        // Trace: "7" and "07" pass. "-1" parses to -1 and fails number < 0, and "256" fails the
        // upper bound.
        if (error != std::errc() || end != track.data() + track.size() || number < 0 || number > 255)
            throw UsageError("the ID3v1 track is a number from 0 to 255");
    }
}

TagEdits parse_edits(const Arguments& parsed) {
    // Each flag counts as 0 or 1, so any two of them give 2 and are refused.
    const int chosen = parsed.has("--v1") + parsed.has("--v2") + parsed.has("--both");
    if (chosen > 1) throw UsageError("choose one of --v1, --v2 and --both");
    // With no flag both are true; --v1 clears v2, --v2 clears v1, and --both leaves both true.
    const bool v1 = !parsed.has("--v2");
    const bool v2 = !parsed.has("--v1");

    // The text fields, then what only the ID3v2 tag holds.
    tags::Id3v2Edit edit;
    edit.title = text_option(parsed, "--title");
    edit.artist = text_option(parsed, "--artist");
    edit.album = text_option(parsed, "--album");
    edit.year = text_option(parsed, "--year");
    edit.genre = text_option(parsed, "--genre");
    edit.track = text_option(parsed, "--track");
    edit.comment = text_option(parsed, "--comment");
    const bool has_text =
        edit.title || edit.artist || edit.album || edit.year || edit.genre || edit.track || edit.comment;
    // The general track check runs whichever tag is chosen. The stricter ID3v1 range check follows
    // only when an ID3v1 edit is built.
    if (edit.track && !edit.track->empty() && !tags::IsValidTrack(tags::to_utf8(*edit.track)))
        throw UsageError("--track needs a whole number of at least 0");
    edit.copyright_url = text_option(parsed, "--url-copyright");
    edit.audio_file_url = text_option(parsed, "--url-audio-file");
    edit.media_player_rating = rating_option(parsed, "--rating-wmp");
    edit.program_rating = rating_option(parsed, "--rating");
    edit.cover_jpeg = cover_option(parsed);
    const bool has_id3v2_only = edit.copyright_url || edit.audio_file_url || edit.media_player_rating ||
                                edit.program_rating || edit.cover_jpeg;
    // At least one field of either kind must be given.
    if (!has_text && !has_id3v2_only) throw UsageError("nothing to set");
    if (!v2 && has_id3v2_only)
        throw UsageError("covers, ratings and URLs live in the ID3v2 tag, not with --v1");

    TagEdits edits;
    // The ID3v1 edit exists only when a text field was given, so "--cover" alone writes just the
    // ID3v2 tag even under --both.
    if (v1 && has_text) {
        tags::Id3v1Edit& id3v1 = edits.v1.emplace();
        id3v1.title = edit.title;
        id3v1.artist = edit.artist;
        id3v1.album = edit.album;
        id3v1.comment = edit.comment;
        id3v1.year = edit.year;
        id3v1.track = edit.track;
        id3v1.genre = edit.genre;
        // Checked while parsing, so a bad ID3v1 genre or track stops the command before any file
        // is touched.
        check_id3v1_values(id3v1);
    }
    // edit is moved out here, after its last use above.
    if (v2) edits.v2 = std::move(edit);
    return edits;
}

// Prints the failure's meaning; true when the change was made.
bool succeeded(std::ostream& err, tags::TagChange change, const std::string& file, TagResult result) {
    // Success returns true silently; any other result is described by failure_text for this kind
    // of change.
    if (result == TagResult::Success) return true;
    err << "trackferry tag: " << tags::failure_text(change, file, result) << "\n";
    return false;
}

// For a folder the tag layer says the file does not exist; the console says
// what the name really is before the tag layer is asked.
bool is_readable(std::ostream& err, const std::string& file) {
    // Each FILE is checked before the tag layer sees it; a missing, folder or unreadable name is
    // reported here and returns false.
    const auto problem = unreadable_file(file);
    if (problem) err << "trackferry tag: " << file << ": " << *problem << "\n";
    return !problem;
}

int run_set(const std::vector<std::string>& args, std::ostream& err) {
    const Arguments parsed =
        parse_arguments(args,
                        {"--title", "--artist", "--album", "--year", "--comment", "--genre", "--track",
                         "--cover", "--rating-wmp", "--rating", "--url-copyright", "--url-audio-file"},
                        {"--v1", "--v2", "--both"});
    if (parsed.positional.empty()) throw UsageError("expected at least one FILE");
    const TagEdits edits = parse_edits(parsed);

    StreamErrorReporter errors(err);
    // Starts true and turns false on the first failure, yet the loop still goes on to the
    // remaining files.
    bool all_done = true;
    for (const std::string& file : parsed.positional) {
        if (!is_readable(err, file)) {
            all_done = false;
            continue;
        }
        // Formats by extension are skipped before the tag layer is called, and count as a failure
        // for the exit code.
        if (formats::has_summary_format(file)) {
            err << "trackferry tag: " << file << ": " << formats::only_mp3_tags_text << "\n";
            all_done = false;
            continue;
        }
        // A fresh FileTags object for each file, all sharing one error reporter.
        tags::FileTags file_tags(errors);
        // With both edits present, one save_both call writes both tags instead of two separate
        // saves.
        if (edits.v1 && edits.v2)
            all_done &= succeeded(err, tags::TagChange::WriteBoth, file,
                                  file_tags.save_both(file, *edits.v1, *edits.v2));
        else if (edits.v1)
            all_done &=
                succeeded(err, tags::TagChange::WriteId3v1, file, file_tags.save_id3v1(file, *edits.v1));
        else if (edits.v2)
            all_done &=
                succeeded(err, tags::TagChange::WriteId3v2, file, file_tags.save_id3v2(file, *edits.v2));
    }
    return all_done ? exit_done : exit_failed;
}

int run_remove_v1(const std::vector<std::string>& args, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {}, {});
    if (parsed.positional.empty()) throw UsageError("expected at least one FILE");
    StreamErrorReporter errors(err);
    bool all_done = true;
    for (const std::string& file : parsed.positional) {
        // A fresh tag object for each file. The && short-circuits, so an unreadable file never
        // reaches RemoveFromFile.
        tags::TID3v1Tag tag(errors);
        all_done &= is_readable(err, file) &&
                    succeeded(err, tags::TagChange::RemoveId3v1, file, tag.RemoveFromFile(file));
    }
    return all_done ? exit_done : exit_failed;
}

// Standard output is unused; the first word picks the action and the remaining words are parsed by
// it.
int run_tag(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    if (args.empty()) throw UsageError("expected set or remove-v1");
    // rest drops the action word, so run_set and run_remove_v1 see only their own options and
    // FILEs.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args.front() == "set") return run_set(rest, err);
    if (args.front() == "remove-v1") return run_remove_v1(rest, err);
    throw UsageError("unknown action " + args.front() + " (expected set or remove-v1)");
}

const Command tag_command{
    "tag", "change the tags of MP3 files as the tag window does",
    "Usage: trackferry tag set FILE... [--title T] [--artist A] [--album A] [--year Y]\n"
    "                          [--comment C] [--genre NAME] [--track N] [--v1 | --v2 | --both]\n"
    "                          [--cover JPEG] [--rating-wmp N] [--rating N]\n"
    "                          [--url-copyright URL] [--url-audio-file URL]\n"
    "       trackferry tag remove-v1 FILE...\n"
    "\n"
    "set changes the given fields and leaves all others as they are. The text\n"
    "fields go into the ID3v1 tag and the ID3v2 text frames (--both, the default),\n"
    "or into one of them (--v1, --v2); an empty value removes the ID3v2 frame and\n"
    "empties the ID3v1 field. An existing ID3v2 tag keeps its version; a new one\n"
    "is made as version 2.3. In the ID3v1 tag the genre must be a name of the\n"
    "ID3v1 genre list and the track a number from 0 to 255.\n"
    "The ID3v2 tag also takes, as the tag window's ID3v2 Save does:\n"
    "  --cover JPEG          the picture for the first picture frame (its description\n"
    "                        is kept), or a new picture frame\n"
    "  --rating-wmp N        the rating of the owner \"Windows Media Player 9 Series\",\n"
    "  --rating N            and of the owner \"Zumaro Trackferry\"; 0 to 255, 0 removes it\n"
    "  --url-copyright URL   the copyright URL (WCOP); empty removes it\n"
    "  --url-audio-file URL  the audio file URL (WOAF); empty removes it\n"
    "With both tags, one write changes both: in place only when both fit where the\n"
    "old ones are, otherwise in one rewrite, so a failure leaves both old tags.\n"
    "remove-v1 cuts the ID3v1 tag off each file.\n"
    "A FLAC, Ogg, Opus, MP4, WAV or WMA file (by its extension) is not changed:\n"
    "set names it on standard error with \"Only MP3 tags are edited here.\"\n"
    "\n"
    "A FILE that is missing, a folder or not readable is named on standard error\n"
    "with the reason (\"no such file\", \"is a folder\", \"permission denied\"); a\n"
    "change that fails is reported there with the tag layer's reason; the other\n"
    "files are still changed. Exit code 0 when every change was made, 3 when one\n"
    "failed or the --cover picture cannot be read or is no JPEG, 2 for bad\n"
    "arguments (nothing is changed). `trackferry tags FILE` shows the result.\n",
    run_tag};
// Kept in an unnamed namespace like every other command file's registered object.
const RegisterCommand registered{tag_command};

}  // namespace
}  // namespace cli
