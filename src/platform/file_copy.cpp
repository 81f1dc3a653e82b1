#include "platform/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>
#include <string>

#include "platform/regular_file.h"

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

std::error_code last_error() {
    return {errno, std::generic_category()};
}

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

class SourceChangedCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "trackferry.copy"; }
    std::string message(int) const override { return "the source changed while it was copied"; }
};

// The bytes a copy moves: the head, then the file's range, then the tail.
struct Pieces {
    std::string_view head;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string_view tail;

    std::int64_t size() const {
        return static_cast<std::int64_t>(head.size()) + (end - begin) +
               static_cast<std::int64_t>(tail.size());
    }
};

// How much a copy moves between two progress calls: a chunk doubles while
// one takes less than a tenth of a second and halves when one takes more
// than four tenths, between copy_chunk_size and 16 times that. A fast disk
// is copied in few large calls, and a slow stick still shows progress and
// heeds a break within about a second.
class ChunkSize {
public:
    std::size_t size() const { return size_; }
    void took(std::chrono::steady_clock::duration time) {
        if (time < std::chrono::milliseconds(100) && size_ < largest) size_ *= 2;
        if (time > std::chrono::milliseconds(400) && size_ > copy_chunk_size) size_ /= 2;
    }

private:
    static constexpr std::size_t largest = 16 * copy_chunk_size;
    std::size_t size_ = copy_chunk_size;
};

// Moves the copy's bytes into `out`: the head, the source's range chunk by
// chunk, the tail, with a progress call after each. Exactly the range is
// read: a source that ends before it fails. Cancelling is reported through
// `cancelled`.
std::error_code copy_data(int in, int out, const Pieces& pieces, const CopyProgress& progress,
                          bool& cancelled) {
    const std::int64_t total = pieces.size();
    std::int64_t copied = 0;
    const auto moved = [&](std::int64_t count) {
        copied += count;
        cancelled = !progress(copied, total);
        return !cancelled;
    };
    const auto write_piece = [&](std::string_view bytes) {
        if (bytes.empty()) return std::error_code();
        if (!write_all(out, bytes.data(), bytes.size())) return last_error();
        moved(static_cast<std::int64_t>(bytes.size()));
        return std::error_code();
    };
    if (const std::error_code error = write_piece(pieces.head); error || cancelled) return error;

    off_t position = pieces.begin;
    bool in_kernel = true;
    std::vector<char> buffer;
    ChunkSize chunk;
    while (position < pieces.end) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(chunk.size(), pieces.end - position));
        const auto started = std::chrono::steady_clock::now();
        ssize_t n;
        if (in_kernel) {
            n = ::copy_file_range(in, &position, out, nullptr, wanted, 0);
            if (n < 0 && errno == EINTR) continue;
            // Some file systems report no data where there is some: let reads decide.
            if ((n < 0 && in_kernel_copy_unsupported(errno)) || n == 0) {
                in_kernel = false;
                continue;
            }
        } else {
            buffer.resize(std::max(buffer.size(), wanted));
            n = ::pread(in, buffer.data(), wanted, position);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && !write_all(out, buffer.data(), static_cast<std::size_t>(n))) return last_error();
            if (n > 0) position += n;
        }
        if (n < 0) return last_error();
        if (n == 0) return source_changed_error();
        chunk.took(std::chrono::steady_clock::now() - started);
        if (!moved(n)) return {};
    }
    return write_piece(pieces.tail);
}

}  // namespace

CopyResult copy_file(const CopySource& source, const std::filesystem::path& destination, WriteMode mode,
                     const CopyProgress& progress, const std::filesystem::path& temporary_folder) {
    CopyResult result;
    const RegularFile in(source.file);
    if (!in.ok()) {
        result.error = in.error();
        return result;
    }
    if (source.malformed()) {
        result.error = std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    const Pieces pieces{source.head, source.begin, source.end.value_or(in.size()), source.tail};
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

    SafeFileWriter out(destination, mode, status.st_mode & 0777, temporary_folder);
    bool cancelled = false;
    if (out.ok()) {
        cancelled = !progress(0, pieces.size());
        if (!cancelled) {
            if (const std::error_code error = copy_data(in.fd(), out.fd(), pieces, progress, cancelled))
                out.fail(error);
        }
    }
    if (cancelled) {
        result.outcome = CopyOutcome::Cancelled;
        return result;  // the writer removes its temporary file
    }
    out.set_modification_time(source.modified.value_or(status.st_mtim));
    result.error = out.commit();
    if (!result.error) {
        result.outcome = CopyOutcome::Copied;
    } else if (result.error == std::errc::file_exists) {
        result.outcome = CopyOutcome::Exists;
        result.error.clear();
    }
    return result;
}

std::error_code read_exactly(const RegularFile& file, std::int64_t offset, std::span<char> out) {
    for (std::size_t done = 0; done < out.size();) {
        const ssize_t n =
            file.read_at(out.data() + done, out.size() - done, offset + static_cast<std::int64_t>(done));
        if (n < 0) return {errno, std::generic_category()};
        if (n == 0) return source_changed_error();
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code source_changed_error() {
    static const SourceChangedCategory category;
    return {1, category};
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileStamp{status.st_size, std::chrono::seconds(status.st_mtim.tv_sec) +
                                         std::chrono::nanoseconds(status.st_mtim.tv_nsec)};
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
