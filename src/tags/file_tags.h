#pragma once
// The tags of one file as the tag window and `trackferry tag` edit them: read
// together, changed field by field, and written back only into the file they
// were read from.

#include <string>

#include "seams/error_reporter.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag.h"
#include "tags/mpeg_info.h"
#include "tags/tag_edit.h"
#include "tags/tag_result.h"

namespace tags {

class FileTags {
public:
    // Unexpected failures of the tag layer are shown through `errors`.
    explicit FileTags(seams::ErrorReporter& errors);

    // Reads the ID3v2 tag, the ID3v1 tag and, when asked, the MPEG analysis
    // from behind the ID3v2 tag. FileNotFound or ReadError when the file
    // cannot be opened; the objects then keep what they held.
    enum class Audio { Skip, Analyse };
    TagResult read(const std::string& path, Audio audio = Audio::Skip);

    // Each applies the edit and writes that tag into `path`; a file other than
    // the one read last is read first, so no other file's frames reach it.
    TagResult save_id3v1(const std::string& path, const Id3v1Edit& edit);
    TagResult save_id3v2(const std::string& path, const Id3v2Edit& edit);
    // Both in one write: the file gets both changed tags or keeps both old ones.
    TagResult save_both(const std::string& path, const Id3v1Edit& id3v1, const Id3v2Edit& id3v2);

    // The file the objects were read from; empty before the first read.
    const std::string& path() const { return path_; }

    TID3v1Tag v1;
    TID3v2Tag v2;
    // Lives as long as this object: after a file without MPEG audio it keeps
    // the values of the last file that had some.
    TMpegInfo mpeg;

private:
    TagResult read_unless_current(const std::string& path);

    std::string path_;
    TagResult id3v2_read_ = TagResult::NoTag;
};

enum class TagChange { WriteId3v1, RemoveId3v1, WriteId3v2, WriteBoth };

// The sentence that tells the user a change of a file's tags failed.
std::string failure_text(TagChange change, const std::string& path, TagResult result);

}  // namespace tags
