/*
 * Builds a pass's TargetRules from the overload of target_rules that takes a name rule, then
 * copies the profile's name, folder, playlist, format and loudness settings over it.
 */
#include "devices/profile_rules.h"

namespace devices {

TargetRules target_rules(const DeviceProfile& profile, const std::string& target, bool overwrite,
                         std::optional<NamesChoice> names) {
    TargetRules rules = target_rules(names.value_or(profile.names), target, overwrite);
    rules.ascii_names = profile.ascii_names;
    rules.max_name_length = profile.max_name_length;
    rules.limits = profile.limits;
    rules.playlist = profile.playlist;
    if (changes_tags(profile)) rules.copy_tags = profile.tags;
    rules.plays = profile.plays;
    rules.loudness = profile.loudness;
    // The conversion is set only when convert_to_mp3 holds and plays_any() is false; otherwise it
    // stays as the base rules set it.
    if (profile.convert_to_mp3 && !profile.plays.plays_any()) rules.conversion = Conversion{profile.quality, profile.tags};
    return rules;
}

}  // namespace devices
