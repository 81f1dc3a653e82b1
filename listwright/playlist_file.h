#pragma once
#include <string>
#include <vector>

// Creates or replaces the playlist at `path` in one step (the old file or the
// complete new one, never half of it): the two header lines, then the
// paths, each line ended by CR LF, bytes as they are. Returns an empty text on
// success, otherwise why it could not be written.
std::string write_playlist(const std::string& path, const std::vector<std::string>& paths);
