#pragma once
// The language catalogue: every translatable text is looked up by section and
// key in language.lng beside the program, with a built-in English default.
// Nothing is cached: each lookup reads the file again, so an edited file
// changes the messages shown afterwards.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace texts {

inline constexpr std::string_view language_file_name = "language.lng";

struct CatalogueText {
    std::string_view section;
    std::string_view key;
    std::string_view default_text;
};

// A MAIN caption and the control (objectName) it is put on at start.
struct MainCaption {
    CatalogueText text;
    std::string_view control;
};

std::filesystem::path language_file(const std::filesystem::path& app_dir);

std::string language_text(const std::filesystem::path& app_dir, std::string_view section,
                          std::string_view key, std::string_view default_text);
std::string language_text(const std::filesystem::path& app_dir, const CatalogueText& text);

// The 38 MAIN captions in the order they are fetched at start.
std::span<const MainCaption> main_captions();

// MISC texts by name, for the places that show them.
namespace misc {
inline constexpr CatalogueText Altogether{"MISC", "Altogether", "Altogether : %d songs"};
inline constexpr CatalogueText NOWINAMP{"MISC", "NOWINAMP", "NOT a standard Winamp list"};
inline constexpr CatalogueText PRESS_STOP{"MISC", "PRESS_STOP", "Before delete files press stop"};
inline constexpr CatalogueText SURE_STOP{"MISC", "SURE_STOP", "Before delete files press stop"};
inline constexpr CatalogueText SURE_DEL{"MISC", "SURE_DEL", "Are you sure that you want delete all files?"};
inline constexpr CatalogueText SURE_SEL_DEL{"MISC", "SURE_SEL_DEL", "Are you sure that you want delete selected files?"};
inline constexpr CatalogueText NEW_FORMAT{"MISC", "NEW_FORMAT",
                                          "Want you use the new UNICODE format?%sMust be use in the new XP SP2 Player"};
inline constexpr CatalogueText COPY_BREAK{"MISC", "COPY_BREAK", "Break copy"};
inline constexpr CatalogueText COPY_FINISH{"MISC", "COPY_FINISH", "Copy is finished"};
inline constexpr CatalogueText COPY_BREAK1{"MISC", "COPY_BREAK1", "Break copy"};
inline constexpr CatalogueText WINAMP_ENDE{"MISC", "WINAMP_ENDE", "Should Winamp be closed?"};
inline constexpr CatalogueText UPDATE_ERROR{"MISC", "UPDATE_ERROR", "Error while update. Try again later"};
inline constexpr CatalogueText UPDATE_GREATER{"MISC", "UPDATE_GREATER",
                                              "Your: %s is greater as the current version:%s.Please visit our website"};
inline constexpr CatalogueText UPDATE{"MISC", "UPDATE", "Your Version: %s current Version: %s. You use an old version"};
inline constexpr CatalogueText UPDATE1{"MISC", "UPDATE1", "Your Version is up to date."};
inline constexpr CatalogueText ONLINE_ERROR{"MISC", "ONLINE_ERROR", "Sorry Server not found. Are you Online??"};
}  // namespace misc

// Captions of the Advanced copy dialog.
namespace advanced_copy {
inline constexpr CatalogueText CAPTION{"Advanced_copy", "CAPTION", "Advanced Copy"};
inline constexpr CatalogueText TARGET{"Advanced_copy", "TARGET", "Target folder:"};
inline constexpr CatalogueText PLAYLIST_NAME{"Advanced_copy", "PLAYLIST_NAME", "Playlist name:"};
inline constexpr CatalogueText Number_all_files{"Advanced_copy", "Number_all_files", "Number all files"};
inline constexpr CatalogueText OPTION1{"Advanced_copy", "OPTION1", "Copy and keep original folder structure"};
inline constexpr CatalogueText OPTION2{"Advanced_copy", "OPTION2", "Copy all files in target folder"};
inline constexpr CatalogueText OPTION3{"Advanced_copy", "OPTION3", "Create new folder (Album name)"};
}  // namespace advanced_copy

}  // namespace texts
