/*
 * Finds the device profiles the console offers in the same profiles file the window uses, printing
 * any messages about it to the error stream, and resolves --profile against them. Without
 * --profile the first built-in profile is used and no file is read; an unknown name becomes a
 * UsageError listing every offered name.
 */
#include "profile_option.h"

#include "console_messages.h"
#include "platform/user_files.h"

namespace cli {

devices::ProfileList console_profiles(const std::filesystem::path& app_dir, std::ostream& err) {
    // The console lies beside the window's program, whose options and profiles it shares.
    const std::filesystem::path window_program = app_dir / "zumarotrackferry";
    devices::ProfileList list =
        devices::available_profiles(devices::profiles_file_path(window_program, platform::user_files_dir()));
    for (const std::string& message : list.messages) print_message(err, message);
    return list;
}

devices::DeviceProfile profile_option(const Arguments& parsed, std::ostream& err) {
    const auto given = parsed.options.find("--profile");
    if (given == parsed.options.end()) return devices::built_in_profiles().front();
    const devices::ProfileList list = console_profiles(app_dir_option(parsed), err);
    if (const devices::DeviceProfile* profile = devices::find_profile(list, given->second)) return *profile;
    std::string names;
    // Names are joined with ", "; an empty list leaves the parentheses empty.
    for (const devices::DeviceProfile& profile : list.profiles)
        names += (names.empty() ? "" : ", ") + profile.name;
    throw UsageError("--profile: no profile is named " + given->second + " (there are: " + names + ")");
}

}  // namespace cli
