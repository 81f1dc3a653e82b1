#pragma once
#include <string>
#include <string_view>

namespace texts {

// Shown in the window caption and the about box, and sent by the update check.
inline constexpr std::string_view version_text = "2.06";

// The main window's caption as designed; the version goes in at start.
inline constexpr std::string_view designer_caption = "Zumaro Trackferry %versions_nummer%";

// The application title: the window caption and the caption of plain messages.
inline std::string application_title() {
    std::string title(designer_caption);
    constexpr std::string_view placeholder = "%versions_nummer%";
    for (auto at = title.find(placeholder); at != std::string::npos; at = title.find(placeholder, at))
        title.replace(at, placeholder.size(), version_text);
    return title;
}

}  // namespace texts
