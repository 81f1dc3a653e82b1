/*
 * Reads one file's ID3v2 tag, optional MPEG analysis and ID3v1 tag through a single binary stream,
 * and remembers the path they came from. Each save first re-reads when its path differs from the
 * last one read, so edits apply on top of that file's own frames. A v2 read result of
 * CompressedV22 blocks every write that touches ID3v2. failure_text turns a change kind and a
 * result into the user's message.
 */
#include "tags/file_tags.h"

#include <sys/stat.h>

#include <fstream>

namespace tags {
namespace {

bool is_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

FileTags::FileTags(seams::ErrorReporter& errors) : v1(errors), v2(&errors) {}

TagResult FileTags::read(const std::string& path, Audio audio) {
    if (!is_file(path)) return TagResult::FileNotFound;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return TagResult::ReadError;
    // Kept so later saves can refuse to rewrite a compressed v2.2 tag.
    id3v2_read_ = v2.ReadFromStream(stream);
    if (audio == Audio::Analyse) {
        // The audio begins behind the ID3v2 tag.
        stream.clear();
        // The ID3v2 read may have left fail bits, hence the clear; without a tag the audio starts
        // at offset 0.
        stream.seekg(v2.Exists ? std::streamoff{v2.TagSize} : 0);
        try {
            mpeg.LoadFromStream(stream);
        } catch (const std::ios_base::failure&) {
            // A file that shrinks while it is read shows what was found so far.
        }
    }
    // ReadFromStream clears the stream and seeks 128 bytes from its end itself, so where the MPEG
    // analysis stopped does not matter.
    v1.ReadFromStream(stream);
    // Set only when the file opened, so NoTag results still count as a read of this path.
    path_ = path;
    return TagResult::Success;
}

TagResult FileTags::read_unless_current(const std::string& path) {
    // Re-reads with Audio::Skip, so `mpeg` keeps the values it already held.
    return path == path_ ? TagResult::Success : read(path);
}

TagResult FileTags::save_id3v1(const std::string& path, const Id3v1Edit& edit) {
    if (const TagResult result = read_unless_current(path); result != TagResult::Success) return result;
    apply(edit, v1);
    return v1.WriteToFile(path);
}

TagResult FileTags::save_id3v2(const std::string& path, const Id3v2Edit& edit) {
    if (const TagResult result = read_unless_current(path); result != TagResult::Success) return result;
    // Writing would replace the compressed tag's frames, which were never read.
    if (id3v2_read_ == TagResult::CompressedV22) return id3v2_read_;
    apply(edit, v2);
    return v2.WriteToFile(path);
}

TagResult FileTags::save_both(const std::string& path, const Id3v1Edit& id3v1, const Id3v2Edit& id3v2) {
    if (const TagResult result = read_unless_current(path); result != TagResult::Success) return result;
    if (id3v2_read_ == TagResult::CompressedV22) return id3v2_read_;
    apply(id3v1, v1);
    apply(id3v2, v2);
    // The rendered ID3v1 block goes to the ID3v2 writer, so both tags go out in one write.
    return v2.WriteToFile(path, v1.Render());
}

std::string failure_text(TagChange change, const std::string& path, TagResult result) {
    const char* what = change == TagChange::WriteId3v1    ? "The ID3v1 tag of \"%s\" was not written"
                       : change == TagChange::RemoveId3v1 ? "The ID3v1 tag of \"%s\" was not removed"
                       : change == TagChange::WriteId3v2  ? "The ID3v2 tag of \"%s\" was not written"
                                                          : "The tags of \"%s\" were not written (both are unchanged)";
    std::string text(what);
    // Every format holds exactly one "%s", so the single replace is enough.
    text.replace(text.find("%s"), 2, path);
    // The message ends with the result's meaning and its numeric code in parentheses.
    return text + ": " + std::string(meaning(result)) + " (result " + std::to_string(code(result)) + ").";
}

}  // namespace tags
