/*
 * Turns each TagResult into a sentence a user can act on; the tag layer's callers show these words
 * in their error messages.
 */
#include "tags/tag_result.h"

namespace tags {

std::string_view meaning(TagResult result) {
    switch (result) {
        case TagResult::Success:
            return "success";
        case TagResult::FileNotFound:
            return "the file does not exist";
        case TagResult::TempFileNotCreated:
            return "the temporary file for the new tag cannot be created";
        case TagResult::CopyBackFailed:
            return "the rewritten file cannot take the old one's place; the file is unchanged";
        case TagResult::CannotOpen:
            return "the file cannot be opened for reading and writing";
        case TagResult::ReadError:
            return "reading failed or the data ended early";
        case TagResult::WriteError:
            return "writing failed";
        case TagResult::CopyToTempFailed:
            return "the audio could not be copied in full; the file is unchanged";
        case TagResult::NoTag:
            return "no tag";
        case TagResult::UnsupportedVersion:
            return "major version other than 2, 3 or 4";
        case TagResult::CompressedV22:
            return "version 2 tag with the compression flag: frames not read";
        case TagResult::UnexpectedError:
            return "unexpected failure";
        case TagResult::NoMpegFrame:
            return "no MPEG audio frame found";
    }
    // Reached only by a value outside the named results, such as an int cast to TagResult, since
    // every named result returns inside the switch.
    return "unknown result";
}

}  // namespace tags
