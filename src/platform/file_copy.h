#pragma once
// Copying one file without ever losing data: the data moves in large chunks
// with a progress call after each into the safe writer's temporary name, the
// copy gets its source's modification time, and only the complete copy takes
// the destination's name (never replacing a file, folder or link already
// there unless it is asked to replace it). A cancelled or failed copy, or one
// whose process was killed, leaves nothing under the destination's name.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/copy_source.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

namespace platform {

// Chunk moved between two progress calls: the first chunk of a copy, and
// the chunk a read-back compares. (A copy's chunks grow on a fast medium.)
inline constexpr std::size_t copy_chunk_size = 1 << 20;

enum class CopyOutcome { Copied, Exists, Cancelled, Failed };

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::Failed;
    std::error_code error;  // why it failed
};

// Called when the size is known (copied = 0) and after every chunk; returning
// false cancels the copy.
using CopyProgress = std::function<bool(std::int64_t copied, std::int64_t total)>;

// Makes the copy that `source` describes at `destination`. With WriteMode::New
// the destination must not exist yet; with Replace the old file stays whole
// until the new copy, flushed, takes its name, and a break, a failure or a
// kill leaves the old file and no temporary file. The temporary file goes
// into `temporary_folder` (on the destination's file system), or beside the
// destination when it is empty. Sources that are no regular file (folders,
// pipes, devices) fail without being read; the progress counts the copy's
// bytes.
CopyResult copy_file(const CopySource& source, const std::filesystem::path& destination, WriteMode mode,
                     const CopyProgress& progress, const std::filesystem::path& temporary_folder = {});

// Why a copy failed whose source ended before the bytes it was to copy (all
// it held when the copy began, or a splice's range): it changed meanwhile,
// and a copy of what is left would be a wrong copy.
std::error_code source_changed_error();

// Fills `out` with the bytes of `file` from `offset` on: the system's error
// when reading fails, source_changed_error() when the file ends first.
std::error_code read_exactly(const RegularFile& file, std::int64_t offset, std::span<char> out);

// Size and modification time of a regular file: what tells a finished copy
// (it keeps its source's time) from another file of the same name.
struct FileStamp {
    std::int64_t size = 0;
    std::chrono::nanoseconds modified{0};  // since the epoch
};
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// Size of the regular file at `path`; nothing when there is none.
std::optional<std::int64_t> size_of_file(const std::filesystem::path& path);

// Bytes the user may still write on the file system that holds `folder`;
// nothing when it cannot be asked (a removed medium, a missing folder).
std::optional<std::int64_t> free_space(const std::filesystem::path& folder);

// Writes everything the file system that holds `folder` still keeps in memory
// to its medium and waits for it. An error says that data may not have arrived.
std::error_code flush_file_system(const std::filesystem::path& folder);

}  // namespace platform
