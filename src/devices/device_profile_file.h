#pragma once
// The user's own device profiles: profiles.ini beside the options file, one
// section per profile named as the profile, its keys the rules that differ
// from "Computer or phone". A profile of a built-in profile's name replaces
// it; a profile with a bad line is not offered, and a message names the line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "devices/device_profile.h"

namespace devices {

inline constexpr std::string_view profiles_file_name = "profiles.ini";

// Where profiles.ini is: beside the options file, by the same rule (beside
// the program, or in `user_dir` when the program's folder is not writable).
std::filesystem::path profiles_file_path(const std::filesystem::path& executable,
                                         const std::filesystem::path& user_dir);

struct ProfileList {
    std::vector<DeviceProfile> profiles;  // the built-in ones first, then the user's in file order
    std::vector<std::string> messages;    // "profiles.ini, line 7: ...", one per bad line
    bool unreadable = false;              // the file is there but cannot be read: only the built-in ones
};

// The built-in profiles and those of `profiles_ini`; a missing file adds none.
ProfileList available_profiles(const std::filesystem::path& profiles_ini);

// The profile of that name, compared without letter case; nothing when none has it.
const DeviceProfile* find_profile(const ProfileList& list, std::string_view name);

// A profile as profiles.ini writes it: every key, in the order the help file
// lists them, with its value.
enum class SettingKind { Word, Number, Switch };
struct ProfileSetting {
    std::string_view key;
    std::string value;
    SettingKind kind;
};
std::vector<ProfileSetting> profile_settings(const DeviceProfile& profile);

}  // namespace devices
