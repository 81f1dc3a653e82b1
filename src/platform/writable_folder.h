#pragma once
#include <filesystem>

namespace platform {

// Whether the running user may create files in `folder` (false when it does
// not exist or is no folder). An installed program's folder usually is not.
bool folder_is_writable(const std::filesystem::path& folder);

}  // namespace platform
