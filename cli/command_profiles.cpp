// trackferry profiles: the target devices a copy can be made for, with their rules.
#include "arguments.h"
#include "command.h"
#include "json_output.h"
#include "profile_option.h"

namespace cli {
namespace {

// "MaxNameLength" -> "max_name_length".
std::string snake_case(std::string_view key) {
    // Each upper-case ASCII letter becomes lower case with an underscore before it, except at the
    // very start. "MaxNameLength": 'M' gives "m", 'N' gives "_n", 'L' gives "_l", so the result is
    // "max_name_length". Runs of capitals split letter by letter: "ASCIINames" becomes
    // "a_s_c_i_i_names". Other characters pass unchanged.
    std::string name;
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            if (!name.empty()) name += '_';
            c = static_cast<char>(c - 'A' + 'a');
        }
        name += c;
    }
    return name;
}

// Maps a setting onto a JSON value by its kind: a number, a boolean or a text.
Json json_value(const devices::ProfileSetting& setting) {
    switch (setting.kind) {
        case devices::SettingKind::Number:
            // A profile writes its numbers in JSON's number form ("500", "-16.5"), so they are read as JSON.
            return Json::parse(setting.value);
        case devices::SettingKind::Switch:
            // Only the exact text "yes" is true. "Yes", "on" or an empty value all give false.
            return setting.value == "yes";
        case devices::SettingKind::Word:
            // Word breaks out to the text conversion below the switch. A kind value not listed
            // here ends there as well.
            break;
    }
    return json_text(setting.value);
}

void print_json(const std::vector<devices::DeviceProfile>& profiles, std::ostream& out) {
    Json list = Json::array();
    for (const devices::DeviceProfile& profile : profiles) {
        // emplace_back returns a reference to the new object, so the settings are filled into the
        // element already in the list. "name" is set first, and then one key per setting.
        Json& object = list.emplace_back(Json{{"name", json_text(profile.name)}});
        for (const devices::ProfileSetting& setting : devices::profile_settings(profile))
            object[snake_case(setting.key)] = json_value(setting);
    }
    // The whole array is written as one JSON line, not one line per profile.
    out << json_line(list);
}

// Each profile as a section of profiles.ini, so one can be copied there and changed.
void print_plain(const std::vector<devices::DeviceProfile>& profiles, std::ostream& out) {
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        // A blank line goes before every section but the first, so sections are separated and
        // nothing trails the last one.
        out << (i ? "\n" : "") << "[" << profiles[i].name << "]\n";
        for (const devices::ProfileSetting& setting : devices::profile_settings(profiles[i]))
            out << setting.key << "=" << setting.value << "\n";
    }
}

int run_profiles(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = parse_arguments(args, {"--app-dir"}, {"--json"});
    if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional.front());
    // Problems with profiles.ini are written to err by console_profiles. Only list.unreadable
    // decides the exit code below.
    const devices::ProfileList list = console_profiles(app_dir_option(parsed), err);
    if (parsed.has("--json")) {
        print_json(list.profiles, out);
    } else {
        print_plain(list.profiles, out);
    }
    // The profiles that were read are printed before this check, so an unreadable profiles.ini
    // still gives output and exit_failed.
    return list.unreadable ? exit_failed : exit_done;
}

const Command profiles_command{
    "profiles", "list the target devices a copy can be made for",
    "Usage: trackferry profiles [--json] [--app-dir DIR]\n"
    "Lists every device profile the window's Options -> \"Target device\" and\n"
    "`trackferry copy --profile NAME` offer: the built-in ones (\"Computer or\n"
    "phone\", \"Car stereo\", \"Old MP3 player\") and those of profiles.ini beside\n"
    "the options file, a profile of a built-in one's name in its place. Each is\n"
    "printed as a section of profiles.ini with every key, so it can be copied\n"
    "there and changed. With --json, prints an array of objects: \"name\", \"names\",\n"
    "\"max_name_length\", \"ascii_names\" (true or false), \"files_per_folder\",\n"
    "\"folder_depth\", \"total_files\", \"total_folders\" (0: no limit),\n"
    "\"playlist_text\", \"playlist_separator\", \"playlist_extension\", \"tags\",\n"
    "\"pictures\", \"picture_size\", \"plays\" (\"any\" or formats such as \"mp3, wma\"),\n"
    "\"convert_to\" (\"mp3\" or \"none\": a song of a format the device does not play\n"
    "is converted to MP3, or copied as it is), \"quality\" (V0-V9, CBR128-CBR320),\n"
    "\"loudness\" (\"off\", \"track\" or \"album\": copies matched in loudness) and\n"
    "\"loudness_target\" (LUFS).\n"
    "DIR is the program's folder, beside which the options file and profiles.ini\n"
    "are (default: this program's folder; when it is not writable, the user's\n"
    "folder as the window uses it).\n"
    "A bad line of profiles.ini is named on standard error (\"profiles.ini, line 7:\n"
    "...\") and its profile is not listed; the others are, with exit code 0.\n"
    "Exit code 3 when profiles.ini is there but cannot be read (the built-in\n"
    "profiles are listed) or DIR is no folder, 2 for bad arguments.\n",
    run_profiles};
// Unnamed namespace, so each command file's registered object stays local to it.
const RegisterCommand registered{profiles_command};

}  // namespace
}  // namespace cli
