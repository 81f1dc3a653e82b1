// Any bytes as the start of an MP3 file: reading the ID3v2 tag, every
// accessor, rendering it for versions 2.3 and 2.4, which must read back as a
// tag of that version, and writing the tag back, which must read back to the
// same frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scratch_folder.h"
#include "tags/id3v2_render.h"
#include "tags/id3v2_tag.h"
#include "tags/id3v2_tag_header.h"

namespace {

const std::filesystem::path& work_file() {
    static const std::filesystem::path file = scratch_folder() / "file.mp3";
    return file;
}

void exercise_accessors(tags::TID3v2Tag& tag) {
    tag.Title();
    tag.Artist();
    tag.Album();
    tag.Year();
    tag.Genre();
    tag.GetComment("*", u"");
    tag.GetComment("eng", u"*");
    tag.GetLyrics("*", u"*");
    tag.GetUrl(tags::FrameKind::CopyrightUrl);
    tag.GetUserDefinedUrl(u"");
    tag.GetRating("*");
    std::string picture;
    tag.GetPicture(picture, u"*");
    tag.SetPicture("*", 3, &picture, u"*");
    tag.SetRating("*", tag.GetRating("*"));
    tag.SetComment("*", u"*", tag.GetComment("*", u"*"));
}

void expect_rendered_tags_read_back(const tags::TID3v2Tag& tag) {
    for (const int version : {3, 4}) {
        const std::string rendered = tags::render_id3v2(tag, version, {tags::PictureRule::Baseline, 32}).bytes;
        if (rendered.empty()) continue;
        tags::TID3v2Tag again;
        if (again.ReadFromBytes(rendered) != tags::TagResult::Success || again.Version != version ||
            again.TagSize != rendered.size() || again.FrameList.empty())
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    tags::TID3v2Tag tag;
    tag.ReadFromBytes(bytes);
    exercise_accessors(tag);
    expect_rendered_tags_read_back(tag);

    {
        std::ofstream out(work_file(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const tags::TagResult written = tag.WriteToFile(work_file());
    // A header that claims more than the file holds is refused, the file untouched.
    const tags::ID3v2Header header = tags::parse_id3v2_header(bytes);
    if (header.result == tags::TagResult::Success && header.tag_size > bytes.size()) {
        std::ifstream in(work_file(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (written != tags::TagResult::WriteError || kept != bytes) std::abort();
        return 0;
    }
    if (written != tags::TagResult::Success) std::abort();
    tags::TID3v2Tag again;
    if (again.ReadFromFile(work_file()) != tags::TagResult::Success) std::abort();
    if (again.FrameList.size() != tag.FrameList.size()) std::abort();
    for (std::size_t i = 0; i < tag.FrameList.size(); ++i)
        if (again.FrameList[i].ID != tag.FrameList[i].ID || again.FrameList[i].Data != tag.FrameList[i].Data)
            std::abort();
    return 0;
}
