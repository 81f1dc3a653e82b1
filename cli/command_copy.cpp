// trackferry copy: the copy commands of the "Copy/Save" menu without a window,
// through the same plans and the same executor.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "arguments.h"
#include "audio/cache_folders.h"
#include "command.h"
#include "console_messages.h"
#include "copy/copy_end.h"
#include "copy/end_report.h"
#include "copy/pass.h"
#include "copy/copy_passes.h"
#include "copy/relay_plan.h"
#include "copy/tag_values.h"
#include "copy/target_folder.h"
#include "copy_report_output.h"
#include "devices/profile_rules.h"
#include "json_decibels.h"
#include "json_output.h"
#include "list_option.h"
#include "platform/user_files.h"
#include "profile_option.h"
#include "recording_dialogs.h"
#include "stoppable.h"
#include "stream_error_reporter.h"
#include "texts/readable_size.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using playlists::WrittenFormat;

// Makes the path absolute and folds "." and ".." lexically, without resolving symbolic links. It
// then drops a trailing slash, except for "/" itself, which has size 1. Example: "music/" run from
// /home/u becomes "/home/u/music/" after normalising and "/home/u/music" after the pop.
std::string absolute_path(const std::string& path) {
    std::string result = fs::absolute(path).lexically_normal().string();
    if (result.size() > 1 && result.ends_with('/')) result.pop_back();
    return result;
}

// A missing option yields an empty string, so "not given" looks the same as "given empty".
// names_choice and advanced_layout rely on this to fall back to their defaults.
std::string option(const Arguments& parsed, const std::string& name) {
    const auto it = parsed.options.find(name);
    return it == parsed.options.end() ? std::string() : it->second;
}

// Unlike option(), a missing option is a usage error that names the command, e.g. "selected needs
// --select", which exits with code 2.
std::string required(const Arguments& parsed, const std::string& name, const std::string& command) {
    const auto it = parsed.options.find(name);
    if (it == parsed.options.end()) throw UsageError(command + " needs " + name);
    return it->second;
}

// "3,9,15" as 0-based positions of a list of `count` entries.
std::vector<std::size_t> selected_positions(const std::string& text, std::size_t count) {
    // Splits the text at commas. Each part must be a whole decimal number from 1 to count with
    // nothing else in it, so "0", "x3", "3x" and a number above count all throw. An empty text
    // yields no positions.
    std::vector<std::size_t> positions;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        if (error != std::errc() || end != part.data() + part.size() || n == 0 || n > count)
            throw UsageError("--select: " + part + " is no position of the " + std::to_string(count) +
                             " entries");
        // Converts from the user's 1-based positions to the 0-based indexes the list snapshot
        // uses: "3" with count 10 is stored as 2.
        positions.push_back(n - 1);
    }
    // Sorting and then removing neighbouring repeats leaves each position once, in list order,
    // whatever order was typed. Example: "9,3,9" with count 10 gives {2, 8}.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// Only an empty value or "auto" maps to Auto. rules_of calls this only when --names was given, so
// an empty value here means the option was given empty.
devices::NamesChoice names_choice(const std::string& name) {
    if (name.empty() || name == "auto") return devices::NamesChoice::Auto;
    if (name == "device") return devices::NamesChoice::Device;
    if (name == "keep") return devices::NamesChoice::Keep;
    throw UsageError("--names takes auto, device or keep");
}

// With no --layout, option() returns an empty string, so advanced falls back to Flat even though
// the usage text shows --layout.
copy::AdvancedLayout advanced_layout(const std::string& name) {
    if (name.empty() || name == "flat") return copy::AdvancedLayout::Flat;
    if (name == "tree") return copy::AdvancedLayout::KeepStructure;
    if (name == "album") return copy::AdvancedLayout::AlbumFolders;
    throw UsageError("--layout takes tree, flat or album");
}

std::vector<std::string> entries_to_copy(const Arguments& parsed, const fs::path& app_dir,
                                         std::ostream& err) {
    // positional[0] is the COMMAND, so ENTRY paths start at index 1. ENTRY paths and --list
    // exclude each other, and at least one of them must be present.
    if (parsed.options.count("--list") == 0) {
        if (parsed.positional.size() < 2) throw UsageError("nothing to copy: give ENTRY paths or --list");
        std::vector<std::string> entries;
        for (std::size_t i = 1; i < parsed.positional.size(); ++i)
            entries.push_back(absolute_path(parsed.positional[i]));
        return entries;
    }
    if (parsed.positional.size() > 1) throw UsageError("give ENTRY paths or --list, not both");
    // With --list, the entries are the ones the playlist adds, read by list_option, which writes
    // its own problems to err.
    return *list_option(parsed, app_dir, err);
}

// Only the three by- commands get a tag field. pass_request uses an empty answer to skip reading
// tags for every other command.
std::optional<copy::TagField> tag_field(const std::string& command) {
    if (command == "by-album") return copy::TagField::Album;
    if (command == "by-artist") return copy::TagField::Artist;
    if (command == "by-genre") return copy::TagField::Genre;
    return std::nullopt;
}

std::vector<std::string> tag_values(const std::vector<std::string>& entries, copy::TagField field,
                                    std::ostream& err) {
    // Tag-reading problems are written to err through the reporter as they occur. The tag values
    // are read for all entries before anything is planned.
    StreamErrorReporter errors(err);
    return *copy::read_tag_values(entries, field, errors, [] { return true; });
}

// Unlike names_choice and advanced_layout, there is no empty default. rules_of calls this only
// when --loudness is present, so an empty value is a usage error.
devices::LoudnessMode loudness_mode(const std::string& name) {
    if (name == "off") return devices::LoudnessMode::Off;
    if (name == "track") return devices::LoudnessMode::Track;
    if (name == "album") return devices::LoudnessMode::Album;
    throw UsageError("--loudness takes off, track or album");
}

// The keys are the complete set of copy commands that parse_copy_arguments accepts. The three by-
// commands share the ByTag kind and differ only in the field that tag_field picks for them.
const std::map<std::string, copy::PassKind, std::less<>> pass_kinds = {
    {"all", copy::PassKind::CopyAll},         {"with-playlist", copy::PassKind::WithPlaylist},
    {"playlist-only", copy::PassKind::PlaylistOnly}, {"selected", copy::PassKind::Selected},
    {"by-album", copy::PassKind::ByTag},      {"by-artist", copy::PassKind::ByTag},
    {"by-genre", copy::PassKind::ByTag},      {"advanced", copy::PassKind::Advanced},
    {"numbered", copy::PassKind::Numbered},
};

// Every option of the copy commands, once: whether it takes a value, and the
// commands it goes with (none listed: every command).
struct CopyOption {
    std::string_view name;
    bool takes_value;
    std::set<std::string_view> commands;
};
// One table feeds both the value/flag split handed to parse_arguments and the per-command check.
// An option added here with a command list is at once parsed and refused for the other commands.
const CopyOption copy_options[] = {
    {"--target", true, {"all", "with-playlist", "selected", "by-album", "by-artist", "by-genre", "advanced", "numbered"}},
    {"--playlist", true, {"with-playlist", "playlist-only", "selected", "advanced"}},
    {"--select", true, {"selected"}},
    {"--layout", true, {"advanced"}},
    {"--wpl", false, {"with-playlist", "playlist-only", "selected"}},
    {"--unicode", false, {"with-playlist", "playlist-only"}},
    {"--number", false, {"advanced"}},
    {"--mirror", false, {"all", "with-playlist", "selected", "by-album", "by-artist", "by-genre", "advanced", "numbered"}},
    {"--create-target", false, {"all", "with-playlist", "selected", "by-album", "by-artist", "by-genre", "advanced", "numbered"}},
    {"--names", true, {}},
    {"--app-dir", true, {}},
    {"--list", true, {}},
    {"--profile", true, {}},
    {"--loudness", true, {}},
    {"--overwrite", false, {}},
    {"--update", false, {}},
    {"--verify", false, {}},
    {"--dry-run", false, {}},
    {"--json", false, {}},
    {"--copy-anyway", false, {}},
    {"--copy-what-fits", false, {}},
};

Arguments parse_copy_arguments(const std::vector<std::string>& args) {
    std::set<std::string> values;
    std::set<std::string> flags;
    // Options that take a value go to one set and plain flags to the other, because
    // parse_arguments needs to know which tokens consume the next argument.
    for (const CopyOption& known : copy_options) (known.takes_value ? values : flags).emplace(known.name);
    Arguments parsed = parse_arguments(args, values, flags);
    // The first positional argument is the COMMAND, so a call with only options fails here before
    // any lookup.
    if (parsed.positional.empty()) throw UsageError("expected a COMMAND");
    const std::string& command = parsed.positional.front();
    if (!pass_kinds.contains(command)) throw UsageError("unknown copy command " + command);
    // Flags and valued options are merged into one set of names so that the per-command check
    // below treats them alike.
    std::set<std::string> given(parsed.flags);
    for (const auto& [name, value] : parsed.options) given.insert(name);
    // An option given to a command that is not in its list is refused, e.g. "all --playlist x"
    // gives "all takes no --playlist". Options with an empty list pass for every command.
    for (const CopyOption& known : copy_options) {
        if (given.contains(std::string(known.name)) && !known.commands.empty() && !known.commands.contains(command))
            throw UsageError(command + " takes no " + std::string(known.name));
    }
    return parsed;
}

devices::TargetRules rules_of(const Arguments& parsed, const std::string& target, std::ostream& err) {
    // --names is passed on only when given, so without it target_rules keeps whatever naming the
    // profile and target lead to.
    const std::optional<devices::NamesChoice> names =
        parsed.options.count("--names") ? std::optional(names_choice(option(parsed, "--names"))) : std::nullopt;
    devices::TargetRules rules =
        devices::target_rules(profile_option(parsed, err), target, parsed.has("--overwrite"), names);
    // replace_changed is set from --update whether or not the flag is present, which overrides any
    // value target_rules chose. The loudness mode, by contrast, changes only when --loudness is
    // given.
    rules.replace_changed = parsed.has("--update");
    if (parsed.options.count("--loudness")) rules.loudness.mode = loudness_mode(option(parsed, "--loudness"));
    return rules;
}

// The pass the arguments ask for; `translator` serves WPL's Unicode form.
copy::PassRequest pass_request(const std::string& command, copy::ListSnapshot list, const std::string& target,
                               const Arguments& parsed, const fs::path& app_dir,
                               playlists::TCharToEntityTranslator& translator, std::ostream& err) {
    copy::PassRequest request;
    // at() finds the command because parse_copy_arguments has already refused any command that is
    // not a key of pass_kinds.
    request.kind = pass_kinds.at(command);
    request.list = std::move(list);
    request.target = target;
    const WrittenFormat format = parsed.has("--wpl") ? WrittenFormat::Wpl : WrittenFormat::M3u;
    // request.unicode keeps a pointer to the caller's translator. The translator must therefore
    // outlive the request, which is why run_copy owns it. The dictionary is read from Latin.ini in
    // the app folder.
    if (parsed.has("--unicode")) {
        if (format != WrittenFormat::Wpl) throw UsageError("--unicode goes with --wpl");
        translator.SetDictionaryFile((app_dir / "Latin.ini").string());
        request.unicode = &translator;
    }
    // Only these three commands write a playlist at the path given by --playlist. advanced reads
    // --playlist differently, as a name inside the target.
    if (command == "with-playlist" || command == "playlist-only" || command == "selected")
        request.playlist = copy::PlaylistChoice{absolute_path(required(parsed, "--playlist", command)), format};
    // For the by- commands, one tag value per entry is read up front and carried in the request.
    if (const std::optional<copy::TagField> field = tag_field(command))
        request.tag_values = tag_values(request.list.entries, *field, err);
    if (command == "advanced") {
        // For advanced, an empty --playlist means no playlist is written. The name is checked so
        // that it lies inside the target, and the album layout needs album tags, read the same way
        // by-album reads them.
        request.advanced = copy::AdvancedChoice{target, option(parsed, "--playlist"), parsed.has("--number"),
                                                advanced_layout(option(parsed, "--layout"))};
        const std::string& name = request.advanced->playlist_name;
        if (!name.empty() && !copy::is_playlist_name_in_target(name))
            throw UsageError(copy::refused_playlist_name_text(name));
        if (request.advanced->layout == copy::AdvancedLayout::AlbumFolders)
            request.tag_values = tag_values(request.list.entries, copy::TagField::Album, err);
    }
    // Rules come last, after the playlist and name checks, so a wrong playlist argument is
    // reported before the profile is looked up.
    request.rules = rules_of(parsed, target, err);
    request.mirror = parsed.has("--mirror");
    request.verify = parsed.has("--verify");
    return request;
}

// The format a planned copy is converted from; nothing for a copy that is not converted.
std::optional<std::string> converted_from(const copy::PlannedEntry& entry) {
    // Only an entry with a Converted recipe whose action writes a copy counts. A Converted entry
    // that is already there, for instance, reports no source format.
    const auto* converted = std::get_if<copy::Converted>(&entry.recipe);
    if (converted == nullptr || !copy::writes_a_copy(entry.action)) return std::nullopt;
    return converted->from;
}

std::string_view action_name(const copy::PlannedEntry& entry) {
    // Conversion comes before the action, so a Copy entry whose recipe converts is named "convert"
    // rather than "copy".
    if (converted_from(entry)) return "convert";
    switch (entry.action) {
        case copy::PlannedAction::Copy:
            return "copy";
        case copy::PlannedAction::Move:
            return "move";
        case copy::PlannedAction::AlreadyThere:
            return "already-there";
        case copy::PlannedAction::Differs:
            return "differs";
        case copy::PlannedAction::Replace:
            return "replace";
        case copy::PlannedAction::Repeat:
            return "repeat";
        case copy::PlannedAction::OwnCopy:
            return "own-copy";
        case copy::PlannedAction::LineOnly:
            return "line-only";
        case copy::PlannedAction::Refused:
            return "refuse";
    }
    // Reached only for an action value outside the listed cases. In that case the caller prints an
    // empty action name.
    return {};
}

// An action as the dry run's text says it: "already there", "own copy".
std::string action_words(const copy::PlannedEntry& entry) {
    // Hyphens become spaces, so "already-there" prints as "already there" and "own-copy" as "own
    // copy" in the text plan.
    std::string words(action_name(entry));
    std::replace(words.begin(), words.end(), '-', ' ');
    return words;
}

std::vector<std::string> paths_of(const std::vector<copy::MadeFile>& files) {
    std::vector<std::string> paths;
    for (const copy::MadeFile& file : files) paths.push_back(file.path);
    return paths;
}

void print_plan(const copy::PreparedPass& prepared, const std::string& command, bool json, std::ostream& out) {
    const copy::CopyPlan& plan = prepared.plan;
    const std::optional<std::string> playlist =
        plan.playlist ? std::optional(plan.playlist->path.string()) : std::nullopt;
    if (!json) {
        if (playlist) out << "playlist " << *playlist << "\n";
        for (const auto& folder : plan.folders)
            out << "folder " << folder.path << (folder.refused ? " (refused)" : "") << "\n";
        // Relayed folders are printed before removals and entries, and refused folders are marked,
        // so the text plan follows the same order as the JSON keys.
        for (const std::string& folder : copy::folders_to_relay(plan)) out << "relay " << folder << "\n";
        for (const copy::MadeFile& file : plan.removals.files) out << "remove " << file.path << "\n";
        for (const copy::MadeFile& file : plan.removals.kept_changed) out << "keep changed " << file.path << "\n";
        for (const auto& entry : plan.entries) {
            // A refused entry prints its reason and never a playlist line. A LineOnly entry prints
            // no action line, but it can still print its playlist line below.
            const bool refused = entry.action == copy::PlannedAction::Refused;
            if (refused) {
                out << "refuse " << entry.source << " (" << entry.refusal << ")\n";
            } else if (entry.action != copy::PlannedAction::LineOnly) {
                const auto from = converted_from(entry);
                const bool own = entry.action == copy::PlannedAction::OwnCopy;
                const bool moved = entry.action == copy::PlannedAction::Move;
                out << action_words(entry) << " " << entry.source << (from ? " (" + *from + ")" : "") << " -> "
                    << entry.destination << (own ? " (" + std::string(copy::own_copy_reason) + ")" : "")
                    << (moved ? " (from " + entry.from + ")" : "") << "\n";
            }
            // Playlist lines are printed only when a playlist is planned. An entry without a line
            // is then reported as left out of the playlist.
            if (!plan.playlist || refused) continue;
            if (entry.line) {
                out << "line " << *entry.line << "\n";
            } else {
                out << "left out of the playlist " << entry.source << "\n";
            }
        }
        return;
    }
    Json folders = Json::array();
    for (const auto& folder : plan.folders)
        folders.push_back(Json{{"path", json_text(folder.path)}, {"refused", folder.refused}});
    Json entries = Json::array();
    for (const auto& entry : plan.entries) {
        Json& object = entries.emplace_back(
            Json{{"source", json_text(entry.source)}, {"action", json_text(action_name(entry))}});
        // The "from" key carries two meanings: the format a conversion starts from, or the earlier
        // path of a moved copy. For a Move the path is written last, so it wins.
        if (const auto from = converted_from(entry)) object["from"] = json_text(*from);
        if (entry.action == copy::PlannedAction::Move) object["from"] = json_text(entry.from);
        if (entry.gain_db) object["gain_db"] = json_decibels(*entry.gain_db);
        if (const std::string_view by = copy::gain_carrier(entry.recipe); !by.empty())
            object["gain_by"] = json_text(by);
        if (entry.unmatched_gain_db) object["unmatched_gain_db"] = json_decibels(*entry.unmatched_gain_db);
        // A conversion made only to match loudness is marked as such. The OwnCopy reason is
        // written after it, so it takes the key when both apply.
        if (const auto* converted = std::get_if<copy::Converted>(&entry.recipe);
            converted && converted->for_loudness)
            object["reason"] = json_text("loudness");
        if (entry.action == copy::PlannedAction::OwnCopy) object["reason"] = json_text(copy::own_copy_reason);
        object["destination"] = json_text(entry.destination);
        // "line" and "refusal" are present on every entry: line is null when there is none, and
        // refusal is empty text when the entry was not refused.
        object["line"] = json_or_null(entry.line);
        object["refusal"] = json_text(entry.refusal);
    }
    Json profile_changes = Json::array();
    for (const copy::ProfileChange& change : plan.profile_changes) {
        // A profile change points into plan.entries by index, so it reports that entry's source
        // and destination together with the reason for the change.
        const copy::PlannedEntry& entry = plan.entries[change.entry];
        Json& item = profile_changes.emplace_back(source_and_destination(entry.source, entry.destination));
        item["why"] = json_text(change.why);
    }
    // Free space is optional: when it is unknown, "free" is written as JSON null, while "needed"
    // and "freed" are always numbers.
    const copy::SpaceFigures& space = prepared.space;
    out << json_line({{"command", json_text(command)},
                      {"target", json_text(plan.target)},
                      {"playlist", json_or_null(playlist)},
                      {"folders", folders},
                      {"entries", entries},
                      {"profile_changes", profile_changes},
                      {"limit_problems", json_texts(prepared.limit_problems)},
                      {"relaid", json_texts(copy::folders_to_relay(plan))},
                      {"removed", json_texts(paths_of(plan.removals.files))},
                      {"kept_changed", json_texts(paths_of(plan.removals.kept_changed))},
                      {"space",
                       {{"needed", space.needed},
                        {"free", space.free ? Json(*space.free) : Json()},
                        {"freed", space.freed}}}});
}

// A target folder that is not there is made only when asked for, where the
// window asks first; a dry run asked to make it plans as if it were there.
void make_missing_target(const std::string& target, const Arguments& parsed) {
    // An existing directory needs nothing, whether or not --create-target was given.
    if (fs::is_directory(target)) return;
    if (!parsed.has("--create-target")) {
        // Without --create-target, a target that would not lie on a mounted drive gets the
        // explanatory question. Any other missing folder gets a plain "no such folder". Both are
        // CommandFailure, exit code 3.
        if (const auto question = copy::not_on_a_drive_question(target))
            throw CommandFailure(*question + " (--create-target creates it)");
        throw CommandFailure("no such folder: " + target);
    }
    // A dry run never creates the folder. The plan is made as if the folder were there.
    if (parsed.has("--dry-run")) return;
    // A failure to create the folder becomes a CommandFailure carrying the system error text
    // together with the target path.
    if (const std::error_code error = copy::make_target_folder(target))
        throw CommandFailure(std::system_error(error, target).what());
}

// Why the console holds a prepared pass back, as the window would ask.
[[noreturn]] void hold_back(copy::HeldBack why, const copy::PreparedPass& pass, std::ostream& err) {
    // Every limit problem is printed to err before the command fails, so the user sees all of them
    // in a single run.
    if (why == copy::HeldBack::Limits) {
        for (const std::string& problem : pass.limit_problems) print_message(err, problem);
        throw CommandFailure("the target device cannot read all of these copies (--copy-anyway copies them)");
    }
    const std::string needed = texts::readable_size(pass.space.needed, ".");
    // The free figure includes what --mirror's removals would free, and unknown free space counts
    // as 0. Example: 1 GiB free plus 200 MiB freed is shown as about 1.2 GiB against the space
    // needed.
    const std::string free = texts::readable_size(pass.space.free.value_or(0) + pass.space.freed, ".");
    throw CommandFailure("the copies need " + needed + ", the target has " + free +
                         " free (--copy-what-fits copies what fits, the others are left out)");
}

int run_copy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The order matters: parsing, the target path, the entry list and --select are all checked
    // before make_missing_target can create anything.
    const Arguments parsed = parse_copy_arguments(args);
    const std::string command = parsed.positional.front();
    const fs::path app_dir = app_dir_option(parsed);
    std::string target;
    // playlist-only takes no --target, so the target stays empty and both the folder check and the
    // folder creation are skipped.
    if (command != "playlist-only") {
        target = absolute_path(required(parsed, "--target", command));
    }
    copy::ListSnapshot list{entries_to_copy(parsed, app_dir, err), {}};
    if (command == "selected")
        list.selected = selected_positions(required(parsed, "--select", command), list.entries.size());
    // Declared before the request, because the request may keep a pointer to it and must not
    // outlive it.
    playlists::TCharToEntityTranslator translator;
    const copy::PassRequest request = pass_request(command, list, target, parsed, app_dir, translator, err);
    // After every check of the call, so that a wrong call makes nothing.
    if (!target.empty()) make_missing_target(target, parsed);
    const bool json = parsed.has("--json");

    // The silent display and the recording dialogs stand in for the window. The dialogs collect
    // the messages the window would show, and these are printed after the run.
    copy::SilentCopyDisplay display;
    RecordingDialogs dialogs;
    copy::CopyReport report;
    bool stopped = false;
    // The lambda runs with a stop token, so a break can end both the measuring in prepare_pass and
    // the copying in run_pass.
    run_stoppable([&](std::stop_token stop) {
        // The dry-run flag travels in the context, which lets prepare_pass plan, and measure where
        // needed, without writing to the target.
        copy::PassContext context{display, stop, audio::cache_folders_in(platform::user_cache_dir()),
                                  parsed.has("--dry-run")};
        copy::Preparation preparation = copy::prepare_pass(request, context);
        // A refused or stopped preparation throws before anything is written. A stop during
        // measuring gets its own message.
        if (const auto* refused = std::get_if<copy::PassRefused>(&preparation)) throw CommandFailure(refused->why);
        if (std::holds_alternative<copy::PassStopped>(preparation))
            throw CommandFailure("broken while the songs were measured; nothing was copied");
        copy::PreparedPass& prepared = std::get<copy::PreparedPass>(preparation);
        // A dry run prints the plan and returns before held_back, so it never fails for device
        // limits or lack of space.
        if (context.dry_run) {
            print_plan(prepared, command, json, out);
            return;
        }
        const copy::PassAnswers answers{parsed.has("--mirror"), parsed.has("--copy-anyway"),
                                        parsed.has("--copy-what-fits")};
        // Limits or space can hold the pass back unless --copy-anyway or --copy-what-fits answers
        // for it. hold_back always throws, so nothing is written.
        if (const std::optional<copy::HeldBack> why = copy::held_back(prepared, answers)) hold_back(*why, prepared, err);
        // With no entries the window's commands do nothing at all.
        if (list.entries.empty()) return;
        try {
            // The prepared pass is moved into run_pass and is not used afterwards.
            report = *copy::run_pass(std::move(prepared), answers, context);
            // playlist-only reports only the entries left out of the playlist. Every other command
            // shows the full end-of-copy messages that the window would show.
            if (command == "playlist-only") {
                copy::show_left_out_of_playlist(report.left_out_of_playlist, dialogs);
            } else {
                copy::show_copy_end(report, dialogs, app_dir);
            }
        } catch (const std::system_error& error) {
            dialogs.show_error(error.what());
            stopped = true;
        }
    });
    // The dry run has already printed its plan inside the lambda, and it prints neither a report
    // nor any messages.
    if (parsed.has("--dry-run")) return exit_done;
    // The report goes to standard output first, then each recorded message goes to standard error
    // in the order it was shown.
    print_report(report, command, target, dialogs.messages, json, out);
    for (const std::string& message : dialogs.messages) print_message(err, message);
    // A different file kept under a song's name is not its song: that, too, fails.
    return stopped || report.broken || copy::has_problems(report) ? exit_failed : exit_done;
}

// The help text describes every output key, exit code and option. A change to print_plan,
// print_report, the option table or the exit conditions must be reflected in this text.
const Command copy_command{
    "copy", "copy the entries the way the Copy/Save menu does",
    "Usage: trackferry copy COMMAND [OPTIONS] ENTRY...\n"
    "       trackferry copy COMMAND [OPTIONS] --list PLAYLIST\n"
    "Copies the entries (paths, or the entries a playlist adds to the track list)\n"
    "the way the window's Copy/Save menu does. COMMAND and its options:\n"
    "  all --target DIR                         Copy files from playlist\n"
    "  with-playlist --target DIR --playlist FILE [--wpl] [--unicode]\n"
    "                                           Copy files & playlist\n"
    "  playlist-only --playlist FILE [--wpl] [--unicode]\n"
    "                                           Copy playlist only\n"
    "  selected --target DIR --playlist FILE --select 3,9,15 [--wpl]\n"
    "                                           Export selected files only (1-based positions)\n"
    "  by-album | by-artist | by-genre --target DIR\n"
    "                                           Copy via Album, Artist or Genre\n"
    "  advanced --target DIR --layout tree|flat|album [--playlist NAME] [--number]\n"
    "                                           Advanced copy (no --playlist: no playlist;\n"
    "                                           NAME lies inside DIR, e.g. Lists/mix.m3u)\n"
    "  numbered --target DIR                    To number serially\n"
    "Common options:\n"
    "  --overwrite   a different file already at the destination stays and the copy\n"
    "                goes beside it as \"name (2).ext\"; the song's own copy serves as it\n"
    "                is (the option \"If audio present overwriting\")\n"
    "  --update      replace a different file under a song's name by a fresh copy\n"
    "                (also a copy that fails --verify)\n"
    "  --verify      after the copy, read every destination back from the medium and\n"
    "                compare it with its source\n"
    "  --names auto|device|keep\n"
    "                the names of the copies: names a FAT, exFAT or NTFS stick holds\n"
    "                (\"What?.mp3\" -> \"What_.mp3\") when the target is such a stick\n"
    "                (auto, the default), always (device), or never (keep)\n"
    "  --profile NAME\n"
    "                copy for a target device (see trackferry profiles): its names,\n"
    "                folder limits, playlist form and the copies' tags; a folder with\n"
    "                more files than the device reads is spread over \"Album (2)\", ...;\n"
    "                a song of a format the device does not play (FLAC, Opus, M4A for\n"
    "                a car stereo) is converted to MP3 (action convert in the dry run)\n"
    "                (default: \"Computer or phone\"; --names still chooses the names)\n"
    "  --mirror      first remove from DIR the songs earlier copies made there whose\n"
    "                source is no longer in the list (the record in DIR/.trackferry\n"
    "                says what they made, from what), their album art once no song\n"
    "                of ours is left beside it, and the folders they made once empty;\n"
    "                a file changed since it was copied stays (kept_changed), no\n"
    "                place this copy uses is touched, and nothing else on DIR is\n"
    "                ever removed. Playlists stay unless written anew. A song of\n"
    "                the list whose copy an earlier copy made elsewhere on DIR (in\n"
    "                another layout) is moved to its new place, not copied again\n"
    "                (action move, with from, in the dry run)\n"
    "  --loudness off|track|album\n"
    "                match the copies in loudness (default: as the profile says; the\n"
    "                car stereo and the old MP3 player: track): every song measured\n"
    "                once (EBU R128, kept in the user's cache) and brought to the\n"
    "                profile's LoudnessTarget (-18 LUFS), an MP3 in its frames'\n"
    "                global_gain fields (steps of 1.5 dB, no re-encoding), a\n"
    "                converted song on its samples, never past full scale; album:\n"
    "                one gain for the songs of one album. gain_db in the JSON\n"
    "                (gain_by in the dry run: mp3-frames or converted)\n"
    "  --create-target\n"
    "                make DIR, with the folders above it, when it is not there;\n"
    "                without it a missing DIR is refused, and one that would lie on\n"
    "                this computer's own disk rather than on a mounted drive (the\n"
    "                file system of /, or /media/stick with no stick mounted there)\n"
    "                is refused saying so. A dry run plans as if it were there\n"
    "  --copy-anyway copy also when the device cannot read all the copies (too many\n"
    "                folder levels, files or folders); without it the copy stops\n"
    "                before anything is written, the problems on standard error\n"
    "  --copy-what-fits\n"
    "                when the copies need more room than the target has free (after\n"
    "                --mirror's removals), copy the files that fit and tell the\n"
    "                others as left out; without it the copy stops before anything is\n"
    "                written (\"the copies need ..., the target has ... free\")\n"
    "  --unicode     the Unicode form of WPL entries (Latin.ini from --app-dir)\n"
    "  --app-dir DIR where language.lng, HTML.ini and Latin.ini are (default: this\n"
    "                program's folder)\n"
    "  --dry-run     print the plan (each entry's action, the destination that will\n"
    "                be made and its playlist line; with --json also the space\n"
    "                needed and free, profile_changes [{source, destination, why}],\n"
    "                limit_problems, relaid: the folders a FAT or exFAT stick\n"
    "                gets put in the list's order, and with --mirror removed and\n"
    "                kept_changed, the space they free in space.freed) and touch\n"
    "                nothing\n"
    "  --json        print one object: command, target, playlist (path written or\n"
    "                null; it names only the copies that are on DIR), copied\n"
    "                [{source, destination}] (written by this run, replaced ones\n"
    "                too), replaced, converted [{source, destination, from}]\n"
    "                (songs converted to MP3 for the device, from: the format they\n"
    "                came from), moved [{source, from, destination}] (copies of an\n"
    "                earlier run moved to their new place), already_there [{source,\n"
    "                destination}], removed and kept_changed (--mirror), failed\n"
    "                [{source, reason}], damaged [{source, reason, decoded_seconds,\n"
    "                length_seconds}] (songs whose decoding reported errors, copied\n"
    "                as far as they decode), left_out (sources that did not fit,\n"
    "                --copy-what-fits), skipped [{source, destination, reason}] (a\n"
    "                different file kept under the song's name, a refused name, a\n"
    "                break), complete (true only when every song arrived whole),\n"
    "                target_gone (the target stopped answering: the run stopped\n"
    "                there), verified (count), mismatched [{source, destination}],\n"
    "                error_list, left_out_of_playlist (entries whose name holds a\n"
    "                line break, or a character a Windows-1252 playlist cannot\n"
    "                hold: copied, but not listed), pictures_left_out (sources\n"
    "                whose copy for a device lost a picture that could not be\n"
    "                made a baseline JPEG), not_matched_in_loudness [{source,\n"
    "                gain_db}] (songs copied as they are although a step or more\n"
    "                from the loudness target, with the gain they would need),\n"
    "                relaid (folders put in the list's order), removal_failures,\n"
    "                relay_failures, record_error (or null), from_cache (how many\n"
    "                converted songs came from the cache of converted copies, see\n"
    "                trackferry cache), messages (what the window would show, in\n"
    "                order)\n"
    "The message the window would show at the end also goes to standard error.\n"
    "Exit code 0 when every entry arrived (copied, moved, already there, or the\n"
    "song's own file when DIR is its folder); 3 when a copy, the playlist or the\n"
    "final flush to the medium failed, a song was damaged or did not fit, the\n"
    "target went away, a different file was kept under a song's name, a copy\n"
    "read back different, a file could not be removed, a folder could not be put\n"
    "in order, the record on DIR could not be written, the list or DIR\n"
    "cannot be read or DIR does not exist (without --create-target), or the\n"
    "device cannot read the copies (without --copy-anyway), or the copies do\n"
    "not fit (without --copy-what-fits);\n"
    "2 for bad arguments (also no ENTRY and no --list). Ctrl-C or SIGTERM at any\n"
    "moment breaks the copy as \"Break copy\" does: while the songs are measured\n"
    "nothing is written; while they are converted or copied the file being made\n"
    "is removed, the rest is skipped (reason break), the folders are put in order\n"
    "and the report is printed; the exit code is 3.\n",
    run_copy};
// This object is defined at namespace scope, so constructing it when the program starts is what
// registers copy_command. Nothing in this file calls run_copy directly.
const RegisterCommand registered{copy_command};

}  // namespace
}  // namespace cli
