// Any bytes as the end of a file: reading the ID3v1 tag and every field.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "seams/error_reporter.h"
#include "tags/id3v1_tag.h"

namespace {

struct IgnoringReporter : seams::ErrorReporter {
    void report(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IgnoringReporter errors;
    tags::TID3v1Tag tag(errors);
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    tag.ReadFromStream(stream);
    // Every field read back through the code page, then stored again.
    tag.SetTitle(tag.Title());
    tag.SetArtist(tag.Artist());
    tag.SetAlbum(tag.Album());
    tag.SetComment(tag.Comment());
    tag.SetYear(tag.Year());
    tag.SetTrack(tag.Track());
    tag.SetGenre(tag.Genre());
    return 0;
}
