#pragma once
// The device profiles the console offers: the built-in ones and those of
// profiles.ini, found where the window finds it.

#include <filesystem>
#include <ostream>
#include <string>

#include "arguments.h"
#include "devices/device_profile_file.h"

namespace cli {

// The offered profiles; the messages about bad ones go to `err`. `app_dir`
// is the program folder (--app-dir), where the window keeps its options.
devices::ProfileList console_profiles(const std::filesystem::path& app_dir, std::ostream& err);

// The profile --profile names; "Computer or phone" when the option is not
// given. A name no profile has is a usage error.
devices::DeviceProfile profile_option(const Arguments& parsed, std::ostream& err);

}  // namespace cli
