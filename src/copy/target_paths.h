#pragma once
// Paths inside the target folder. Whatever a pass builds from outside data (a
// tag value, a source folder rebuilt under the target) must name something
// inside the target; what could lead out of it never becomes a folder.

#include <optional>
#include <string>
#include <string_view>

namespace copy {

// `folder` + "/" + `relative`, without a doubled "/" after a root folder.
std::string path_in(std::string_view folder, std::string_view relative);

// `path` relative to `target` ("Album/01.mp3") when it lies below it; nothing
// for the target itself and for a path outside.
std::optional<std::string> relative_to_target(const std::string& target, const std::string& path);

// Whether a relative folder ("Pop", "AC/DC") stays inside the folder it is
// made in: not empty, not absolute, no empty part between "/" (so no "/" at
// its end), no ".." part and no zero byte.
bool stays_inside(std::string_view relative_folder);

// The folder a tag value names, relative to the target. A "\" separates
// folders, as "/" does in a path ("Rock\Live" -> "Rock/Live"); a "/" is part
// of a name ("AC/DC" -> "AC_DC"); a part that starts with "." gets "_" for
// that dot, since such folders are hidden. Empty and ".." parts are kept as
// they are, so that stays_inside refuses the folder.
std::string tag_folder(std::string_view value);

// Whether a file name can be given to a copy: not empty, not "." or "..", no
// zero byte.
bool is_file_name(std::string_view name);

// The entry's folder without its leading "/", as the structure-keeping layout
// rebuilds it under the target: "/home/u/Pop/a.mp3" gives "home/u/Pop", an
// entry in the root or a bare name gives "".
std::string rebuilt_folder(std::string_view entry);

}  // namespace copy
