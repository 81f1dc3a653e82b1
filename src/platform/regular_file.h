#pragma once
// Opening a file the user named, for reading, without ever waiting: a pipe,
// socket or device under a playlist's, picture's, language file's or song's
// name is refused with a clear error instead of blocking the program until
// some writer appears.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace platform {

// The error for a name that is neither a regular file nor missing: a folder
// gives is_a_directory; a pipe, socket or device gives not_regular_file_error().
std::error_code not_regular_file_error();

// Nothing when `path` is a regular file (after links); otherwise why it
// cannot be read as one (missing, a folder, a pipe, no permission, ...).
std::error_code regular_file_check(const std::filesystem::path& path);

// Whether a link at the path itself is followed. Files read from a medium the
// program writes on (its own record there) refuse a link: it could lead
// anywhere.
enum class Links { Follow, Refuse };

class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path, Links links = Links::Follow);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::error_code error() const { return error_; }
    int fd() const { return fd_; }
    std::int64_t size() const { return size_; }

    // read(2) and pread(2), repeated when a signal interrupts them.
    ssize_t read(void* buffer, std::size_t size) const;
    ssize_t read_at(void* buffer, std::size_t size, std::int64_t offset) const;

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::error_code error_;
};

}  // namespace platform
