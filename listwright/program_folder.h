#pragma once
#include <optional>
#include <string>

// The folder that holds this program's own executable file (without a trailing
// "/"), or nothing when the system does not say.
std::optional<std::string> program_folder();

// The folder that receives "playlist.m3u": the program's own folder, or the
// current directory when the program's folder is not writable (an installed
// program), where relative paths in the playlist also resolve.
std::string playlist_folder(const std::string& program_folder, const std::string& current_folder);
