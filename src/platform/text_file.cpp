#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void throw_file_error(int error, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(), file.string());
}

}  // namespace

std::string read_file(const std::filesystem::path& file, std::size_t limit) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw_file_error(EISDIR, file);
    FileHandle f(std::fopen(file.c_str(), "rb"));
    if (!f) throw_file_error(errno, file);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const std::size_t n = std::fread(buffer, 1, std::min(sizeof buffer, limit - bytes.size()), f.get());
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    if (std::ferror(f.get())) throw_file_error(errno ? errno : EIO, file);
    return bytes;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
    try {
        return read_file(file);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void write_whole_file(const std::filesystem::path& file, std::string_view bytes) {
    FileHandle f(std::fopen(file.c_str(), "wb"));
    if (!f) throw_file_error(errno, file);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) throw_file_error(errno, file);
    std::FILE* raw = f.release();
    if (std::fclose(raw) != 0) throw_file_error(errno, file);
}

bool write_new_file(const std::filesystem::path& file, std::string_view bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw_file_error(errno, file);
    }
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(file.c_str());
        throw_file_error(error, file);
    }
    return true;
}

}  // namespace platform
