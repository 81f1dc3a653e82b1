/*
 * Builds a target's rules from a device profile: a names choice given here overrides the
 * profile's, and the profile then sets name limits, folder limits and playlist form, and tag
 * changes only when it makes any.
 */
#include "copy/profile_rules.h"

namespace copy {

TargetRules target_rules(const DeviceProfile& profile, const std::string& target, bool overwrite,
                         std::optional<NamesChoice> names) {
    TargetRules rules = target_rules(names.value_or(profile.names), target, overwrite);
    rules.ascii_names = profile.ascii_names;
    rules.max_name_length = profile.max_name_length;
    rules.limits = {profile.max_files_per_folder, profile.max_depth, profile.max_files, profile.max_folders};
    rules.playlist = {profile.playlist_text, profile.playlist_separator, profile.playlist_extension};
    if (changes_tags(profile)) rules.copy_tags = copy_tags(profile);
    return rules;
}

}  // namespace copy
