#include "tags/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace tags {
namespace {

constexpr std::size_t copy_buffer_size = 1 << 20;

// A freshly created temporary file; removed unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    int fd_;
    bool kept_ = false;
};

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copy_range(int source, int target, std::uint64_t from, std::uint64_t length) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, copy_buffer_size)));
    while (length > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        const ssize_t got = ::pread(source, buffer.data(), wanted, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // a read error, or the file ended early
        if (!write_all(target, buffer.data(), static_cast<std::size_t>(got))) return false;
        from += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

void flush_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path temporary_name(const std::filesystem::path& folder, std::uint64_t counter) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%02llX", static_cast<unsigned long long>(counter));
    return folder / (std::string("TagTemp.t") + suffix);
}

ReplacementResult replace_file(const std::filesystem::path& file, int source, std::string_view head,
                               std::uint64_t from, std::uint64_t length) {
    struct stat original {};
    if (::fstat(source, &original) != 0) return ReplacementResult::NotCreated;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();

    int fd = -1;
    std::filesystem::path name;
    for (std::uint64_t counter = 0; fd < 0; ++counter) {
        name = temporary_name(folder, counter);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return ReplacementResult::NotCreated;
    }
    TemporaryFile temporary(name, fd);

    // Only a privileged user can hand the file back to its owner; for anyone
    // else the refusal is expected and harmless.
    if (::fchown(fd, original.st_uid, original.st_gid) != 0 && errno != EPERM)
        return ReplacementResult::WriteFailed;
    if (::fchmod(fd, original.st_mode & 07777) != 0) return ReplacementResult::WriteFailed;
    if (!write_all(fd, head.data(), head.size())) return ReplacementResult::WriteFailed;
    if (!copy_range(source, fd, from, length)) return ReplacementResult::CopyFailed;
    if (::fsync(fd) != 0 || !temporary.close()) return ReplacementResult::WriteFailed;
    if (::rename(temporary.path().c_str(), file.c_str()) != 0) return ReplacementResult::RenameFailed;
    temporary.keep();
    flush_folder(folder);
    return ReplacementResult::Done;
}

}  // namespace tags
