/*
 * Opens a named file for reading without blocking and accepts only a regular file. The constructor
 * opens with O_NONBLOCK, classifies the open descriptor with fstat, and keeps descriptor and size
 * only for a regular file. Both it and regular_file_check classify through kind_error, so a folder
 * gives is_a_directory and any other non-regular kind gives not_regular_file_error().
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

class NotRegularFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "trackferry.file"; }
    std::string message(int) const override { return "not a regular file (a pipe, socket or device)"; }
};

std::error_code kind_error(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
    return not_regular_file_error();
}

}  // namespace

// One static category instance, so every code returned here compares equal to every other.
std::error_code not_regular_file_error() {
    static const NotRegularFileCategory category;
    return {1, category};
}

std::error_code regular_file_check(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {errno, std::generic_category()};
    return kind_error(status.st_mode);
}

RegularFile::RegularFile(const std::filesystem::path& path, Links links) {
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int fd = ::open(path.c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error_ = {errno, std::generic_category()};
        return;
    }
    struct stat status {};
    // fstat on the descriptor judges the file actually opened, not whatever the name points to
    // afterwards.
    if (::fstat(fd, &status) != 0) {
        error_ = {errno, std::generic_category()};
    } else {
        error_ = kind_error(status.st_mode);
    }
    if (error_) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    size_ = status.st_size;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// Both retry only on EINTR; a short count, or 0 at end of file, goes back to the caller unchanged.
ssize_t RegularFile::read(void* buffer, std::size_t size) const {
    ssize_t n;
    do {
        n = ::read(fd_, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

ssize_t RegularFile::read_at(void* buffer, std::size_t size, std::int64_t offset) const {
    ssize_t n;
    do {
        n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace platform
