#pragma once
// A device profile turned into the rules a pass plans by.

#include <optional>
#include <string>

#include "devices/device_profile.h"
#include "devices/target_rules.h"

namespace devices {

// The rules for copying to `target` for `profile`; `names`, when given,
// replaces the profile's name rule (the console's "--names").
TargetRules target_rules(const DeviceProfile& profile, const std::string& target, bool overwrite,
                         std::optional<NamesChoice> names = std::nullopt);

}  // namespace devices
