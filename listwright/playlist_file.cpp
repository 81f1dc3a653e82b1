#include "playlist_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool put_line(std::FILE* file, const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputs("\r\n", file) >= 0;
}

}  // namespace

std::string write_playlist(const std::string& path, const std::vector<std::string>& paths) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::strerror(errno);
    bool written =
        put_line(file, "#EXTM3U") && put_line(file, "#Created with Listwright Commandline version 0.01");
    for (std::size_t i = 0; written && i < paths.size(); ++i) written = put_line(file, paths[i]);
    // A full disk may only show when the buffer is flushed on closing.
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (written && error == 0) return {};
    return std::strerror(error != 0 ? error : EIO);
}
