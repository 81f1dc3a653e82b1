#include "playlist_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool put_line(std::FILE* file, const std::string& line) {
    return std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputs("\r\n", file) >= 0;
}

// The hidden name beside `path` under which the playlist is written; a
// leftover of a killed run is simply written over next time.
std::string temporary_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, name_start) + "." + path.substr(name_start) + ".listwright-part";
}

}  // namespace

std::string write_playlist(const std::string& path, const std::vector<std::string>& paths) {
    // Written under a temporary name and renamed when complete, so a killed
    // run never leaves half a playlist under its name.
    const std::string temporary = temporary_path(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        return std::strerror(error);
    }
    bool written =
        put_line(file, "#EXTM3U") && put_line(file, "#Created with Listwright Commandline version 0.01");
    for (std::size_t i = 0; written && i < paths.size(); ++i) written = put_line(file, paths[i]);
    // A full disk may only show when the buffer is flushed on closing.
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (written && error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (written && error == 0) return {};
    ::unlink(temporary.c_str());
    return std::strerror(error != 0 ? error : EIO);
}
