#pragma once
// The result every read, write and analysis operation of the tag layer
// returns. The layer never throws at its callers; the numbers are stable.

#include <string_view>

namespace tags {

enum class TagResult : int {
    Success = 0,
    FileNotFound = 1,         // a folder counts as not existing
    TempFileNotCreated = 2,   // ID3v2 rewrite: the new file cannot be created
    CopyBackFailed = 3,       // ID3v2 rewrite: the new file cannot replace the original
    CannotOpen = 4,           // cannot be opened for reading and writing
    ReadError = 6,            // reading failed or the data ended early
    WriteError = 7,
    CopyToTempFailed = 8,     // ID3v2 rewrite: audio not copied in full; the file is unchanged
    NoTag = 9,
    UnsupportedVersion = 10,  // ID3v2 major version other than 2, 3, 4
    CompressedV22 = 11,       // ID3v2.2 with the compression flag: frames not read
    UnexpectedError = 12,     // reported through the ErrorReporter first
    NoMpegFrame = 13,
};

constexpr int code(TagResult result) { return static_cast<int>(result); }

// What the result means, in words a user can act on.
std::string_view meaning(TagResult result);

}  // namespace tags
