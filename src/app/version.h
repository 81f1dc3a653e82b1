#pragma once
#include <string_view>

namespace app {

// Shown in the window caption and the about box, and sent by the update check.
inline constexpr std::string_view version_text = "2.06";

}  // namespace app
