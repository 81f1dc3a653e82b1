#pragma once
// Reading a copy back from its medium and comparing it with its source, byte
// for byte. A cheap or counterfeit stick can accept data it never keeps and
// hand back garbage later; the page cache would still hold the right bytes and
// hide that, so the copy is flushed and its cached pages are dropped before it
// is read. The source is read as usual.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

#include "platform/copy_source.h"
#include "platform/file_copy.h"
#include "platform/regular_file.h"

namespace platform {

enum class ReadBackOutcome { Same, Differs, Cancelled, Failed };

struct ReadBackResult {
    ReadBackOutcome outcome = ReadBackOutcome::Failed;
    std::error_code error;  // why it failed
};

// Reads up to `size` bytes of the copy at `offset`, as pread(2) does: the
// count read, 0 at the end, -1 with errno set. By the time it is called the
// copy's cached pages are gone, so the real reader gets the medium's bytes; a
// test's reader can return what a failing medium would.
using CopyReader = std::function<ssize_t(const RegularFile& copy, void* buffer, std::size_t size,
                                         std::int64_t offset)>;

// The real reader: pread(2) of the file.
ssize_t read_at(const RegularFile& file, void* buffer, std::size_t size, std::int64_t offset);

// Where a copy's bytes are read from: its medium, after a flush and with its
// cached pages dropped (what finding a failing stick needs), or wherever the
// system holds them (enough to know that a file holds those bytes).
enum class ReadFrom { Medium, Anywhere };

// Compares the copy on its medium with what `source` describes, in chunks of
// copy_chunk_size, calling `progress` when the size is known (compared = 0)
// and after every chunk; returning false cancels. Copies of another size
// differ without being read, and so does a copy whose source no longer holds
// its range. Either file missing, unreadable or no regular file (a pipe, a
// device) fails, as does a copy that cannot be flushed (read from its medium).
ReadBackResult compare_copy(const CopySource& source, const std::filesystem::path& copy,
                            const CopyProgress& progress, const CopyReader& reader = read_at,
                            ReadFrom from = ReadFrom::Medium);

}  // namespace platform
