#include "platform/read_back.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// Writes what the kernel still holds of the copy to its medium, then drops
// its cached pages (only clean pages can go), so that the next reads come
// from the device.
std::error_code drop_cached_pages(const RegularFile& copy) {
    if (::fsync(copy.fd()) != 0) return last_error();
    if (const int error = ::posix_fadvise(copy.fd(), 0, 0, POSIX_FADV_DONTNEED); error != 0)
        return {error, std::generic_category()};
    ::posix_fadvise(copy.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return {};
}

// Reads `size` bytes at `offset` unless the file ends first: the count read,
// -1 with errno set on failure.
ssize_t read_full(const CopyReader& reader, const RegularFile& file, char* buffer, std::size_t size,
                  std::int64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = reader(file, buffer + done, size - done, offset + static_cast<std::int64_t>(done));
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// The `size` bytes at `offset` of the copy that `source` describes, its file
// `file` holding `file_size` bytes: the count, fewer when the file ends
// before its range does, -1 with errno set when reading fails.
ssize_t read_meant(const RegularFile& file, const CopySource& source, std::int64_t file_size, char* buffer,
                   std::size_t size, std::int64_t offset) {
    const auto head = static_cast<std::int64_t>(source.head.size());
    const std::int64_t tail_start = head + (source.end.value_or(file_size) - source.begin);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        const std::size_t left = size - done;
        std::size_t n;
        if (at < head) {
            n = source.head.copy(buffer + done, left, static_cast<std::size_t>(at));
        } else if (at < tail_start) {
            const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(left, tail_start - at));
            const ssize_t got = read_full(read_at, file, buffer + done, wanted, source.begin + (at - head));
            if (got < 0) return -1;
            if (static_cast<std::size_t>(got) < wanted) return static_cast<ssize_t>(done) + got;
            n = wanted;
        } else {
            const auto in_tail = static_cast<std::size_t>(at - tail_start);
            if (in_tail >= source.tail.size()) break;
            n = source.tail.copy(buffer + done, left, in_tail);
        }
        done += n;
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

ssize_t read_at(const RegularFile& file, void* buffer, std::size_t size, std::int64_t offset) {
    return file.read_at(buffer, size, offset);
}

ReadBackResult compare_copy(const CopySource& source, const std::filesystem::path& copy,
                            const CopyProgress& progress, const CopyReader& reader, ReadFrom from) {
    if (source.malformed())
        return {ReadBackOutcome::Failed, std::make_error_code(std::errc::invalid_argument)};
    const RegularFile original(source.file);
    if (!original.ok()) return {ReadBackOutcome::Failed, original.error()};
    ReadBackResult result;
    const RegularFile on_medium(copy);
    if (!on_medium.ok()) {
        result.error = on_medium.error();
        return result;
    }
    const std::int64_t file_size = original.size();
    const std::int64_t total = source.size(file_size);
    if (on_medium.size() != total) {
        result.outcome = ReadBackOutcome::Differs;
        return result;
    }
    if (!progress(0, total)) {
        result.outcome = ReadBackOutcome::Cancelled;
        return result;
    }
    if (const std::error_code error = from == ReadFrom::Medium ? drop_cached_pages(on_medium) : std::error_code()) {
        result.error = error;
        return result;
    }
    ::posix_fadvise(original.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);

    // Kept for the thread's life: fresh buffers for every file of a pass cost
    // more in page faults than the comparison itself.
    thread_local const auto expected = std::make_unique_for_overwrite<char[]>(copy_chunk_size);
    thread_local const auto found = std::make_unique_for_overwrite<char[]>(copy_chunk_size);
    for (std::int64_t compared = 0; compared < total;) {
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(copy_chunk_size, total - compared));
        const ssize_t from_source = read_meant(original, source, file_size, expected.get(), size, compared);
        if (from_source < 0) {
            result.error = last_error();
            return result;
        }
        const ssize_t from_medium = read_full(reader, on_medium, found.get(), size, compared);
        if (from_medium < 0) {
            result.error = last_error();
            return result;
        }
        // A file that ends early was changed meanwhile: the copy no longer matches.
        if (from_source != from_medium || static_cast<std::size_t>(from_medium) != size ||
            std::memcmp(expected.get(), found.get(), size) != 0) {
            result.outcome = ReadBackOutcome::Differs;
            return result;
        }
        compared += static_cast<std::int64_t>(size);
        if (!progress(compared, total)) {
            result.outcome = ReadBackOutcome::Cancelled;
            return result;
        }
    }
    result.outcome = ReadBackOutcome::Same;
    return result;
}

}  // namespace platform
