#include "tags/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/safe_file_writer.h"

namespace tags {
namespace {

constexpr std::size_t copy_buffer_size = 1 << 20;

bool copy_range(int source, platform::SafeFileWriter& target, std::uint64_t from, std::uint64_t length) {
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(length, copy_buffer_size)));
    while (length > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        const ssize_t got = ::pread(source, buffer.data(), wanted, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // a read error, or the file ended early
        if (!target.write(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return false;
        from += static_cast<std::uint64_t>(got);
        length -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace

ReplacementResult replace_file(const std::filesystem::path& file, int source, std::string_view head,
                               std::uint64_t from, std::uint64_t length, std::string_view tail) {
    struct stat original {};
    if (::fstat(source, &original) != 0) return ReplacementResult::NotCreated;
    // A rewrite that a killed process left beside its files goes first.
    platform::remove_stale_temporary_files(file.parent_path());
    platform::SafeFileWriter temporary(file, platform::WriteMode::Replace, original.st_mode & 07777);
    if (!temporary.ok()) return ReplacementResult::NotCreated;

    // Only a privileged user can hand the file back to its owner; for anyone
    // else the refusal is expected and harmless.
    if (::fchown(temporary.fd(), original.st_uid, original.st_gid) != 0 && errno != EPERM)
        return ReplacementResult::WriteFailed;
    if (!temporary.write(head)) return ReplacementResult::WriteFailed;
    if (!copy_range(source, temporary, from, length)) return ReplacementResult::CopyFailed;
    if (!temporary.write(tail)) return ReplacementResult::WriteFailed;
    if (temporary.commit()) return ReplacementResult::RenameFailed;
    return ReplacementResult::Done;
}

}  // namespace tags
