#pragma once
// Replacing a file by a new head followed by a piece of its old content,
// without ever leaving it damaged: the complete new file is written beside
// the old one under the safe writer's hidden temporary name, flushed, and
// renamed over it.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tags {

enum class ReplacementResult {
    Done,
    NotCreated,    // no temporary file could be created
    WriteFailed,   // writing or flushing the head failed
    CopyFailed,    // the kept content could not be copied in full
    RenameFailed,  // the new file could not take the old one's place
};

// Replaces `file` (open as `source` for reading) by `head` followed by the
// `length` bytes of the old file that start at `from`, and then `tail`. The new file keeps the
// old one's mode and, where allowed, its owner. On any failure the old file
// stays as it was and the temporary file is removed.
ReplacementResult replace_file(const std::filesystem::path& file, int source, std::string_view head,
                               std::uint64_t from, std::uint64_t length, std::string_view tail = {});

}  // namespace tags
