#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

namespace platform {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

std::error_code last_error() { return {errno, std::generic_category()}; }

// Errors after which the kernel's in-place copy is not available between
// these two files and plain reads and writes must do.
bool in_kernel_copy_unsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EPERM ||
           error == EBADF || error == ETXTBSY;
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Moves the data chunk by chunk; on failure errno tells why. Cancelling is
// reported through `cancelled`.
bool copy_data(int in, int out, std::int64_t total, const CopyProgress& progress, bool& cancelled) {
    std::int64_t copied = 0;
    bool in_kernel = true;
    std::unique_ptr<char[]> buffer;
    for (;;) {
        ssize_t n;
        if (in_kernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, copy_chunk_size, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && in_kernel_copy_unsupported(errno)) {
                in_kernel = false;
                continue;
            }
            // Some file systems report no data where there is some: let reads decide.
            if (n == 0 && copied < total) {
                in_kernel = false;
                continue;
            }
        } else {
            if (!buffer) buffer = std::make_unique<char[]>(copy_chunk_size);
            n = ::read(in, buffer.get(), copy_chunk_size);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && !write_all(out, buffer.get(), static_cast<std::size_t>(n))) return false;
        }
        if (n < 0) return false;
        if (n == 0) return true;
        copied += n;
        if (!progress(copied, std::max(total, copied))) {
            cancelled = true;
            return false;
        }
    }
}

CopyResult copy_file_as(const std::filesystem::path& source, const std::filesystem::path& destination,
                        WriteMode mode, const CopyProgress& progress) {
    CopyResult result;
    const RegularFile in(source);
    if (!in.ok()) {
        result.error = in.error();
        return result;
    }
    struct stat status {};
    ::fstat(in.fd(), &status);
    // Found before any data moves; the final rename still guards against a
    // file that appears while the copy runs.
    struct stat existing {};
    if (mode == WriteMode::New && ::lstat(destination.c_str(), &existing) == 0) {
        result.outcome = CopyOutcome::Exists;
        return result;
    }
    ::posix_fadvise(in.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);

    SafeFileWriter out(destination, mode, status.st_mode & 0777);
    bool cancelled = false;
    if (out.ok()) {
        cancelled = !progress(0, status.st_size);
        if (!cancelled && !copy_data(in.fd(), out.fd(), status.st_size, progress, cancelled) && !cancelled)
            out.fail(last_error());
    }
    if (cancelled) {
        result.outcome = CopyOutcome::Cancelled;
        return result;  // the writer removes its temporary file
    }
    out.set_modification_time(status.st_mtim);
    result.error = out.commit();
    if (!result.error) {
        result.outcome = CopyOutcome::Copied;
    } else if (result.error == std::errc::file_exists) {
        result.outcome = CopyOutcome::Exists;
        result.error.clear();
    }
    return result;
}

}  // namespace

CopyResult copy_file_exclusive(const std::filesystem::path& source, const std::filesystem::path& destination,
                               const CopyProgress& progress) {
    return copy_file_as(source, destination, WriteMode::New, progress);
}

CopyResult copy_file_replacing(const std::filesystem::path& source, const std::filesystem::path& destination,
                               const CopyProgress& progress) {
    return copy_file_as(source, destination, WriteMode::Replace, progress);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{status.st_size, std::chrono::seconds(status.st_mtim.tv_sec) +
                                         std::chrono::nanoseconds(status.st_mtim.tv_nsec)};
}

std::filesystem::path numbered_free_name(const std::filesystem::path& destination, int n) {
    std::filesystem::path name = destination.stem();
    name += " (" + std::to_string(n) + ")";
    name += destination.extension();
    return destination.parent_path() / name;
}

std::optional<std::int64_t> size_of_file(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return status.st_size;
}

std::optional<std::int64_t> free_space(const std::filesystem::path& folder) {
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0) return std::nullopt;
    return static_cast<std::int64_t>(status.f_bavail) * static_cast<std::int64_t>(status.f_frsize);
}

std::error_code flush_file_system(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return last_error();
    if (::syncfs(fd.get()) != 0) return last_error();
    return {};
}

}  // namespace platform
