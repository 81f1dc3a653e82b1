// Any bytes as a song copied for a device (the first byte picks the tag form
// and the picture rule): the copy's parts must lie inside the file, a tail
// must be one ID3v1 block, and a head must read back as a tag of the version
// asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "scratch_folder.h"
#include "tags/device_copy.h"
#include "tags/id3v2_tag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    tags::CopyTags copy_tags;
    copy_tags.form = (data[0] & 1) != 0 ? tags::TagForm::Id3v23WithId3v1 : tags::TagForm::AsTheyAre;
    const int rule = (data[0] >> 1) % 3;
    copy_tags.render.pictures = rule == 0 ? tags::PictureRule::Keep
                                : rule == 1 ? tags::PictureRule::Baseline
                                            : tags::PictureRule::Remove;
    copy_tags.render.max_picture_side = 64;
    const std::string_view song(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::filesystem::path file = scratch_folder() / "song.mp3";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(song.data(), static_cast<std::streamsize>(song.size()));

    std::error_code error;
    const auto copy = tags::device_copy(file, copy_tags, error);
    if (!copy) std::abort();  // a regular file is always readable here
    const auto length = static_cast<std::int64_t>(song.size());
    const platform::CopySource& bytes = copy->bytes;
    if (!bytes.end || bytes.malformed() || *bytes.end > length) std::abort();

    const bool has_id3v1 = song.size() >= 128 && song.substr(song.size() - 128, 3) == "TAG";
    if (!bytes.tail.empty() && (bytes.tail.size() != 128 || !bytes.tail.starts_with("TAG"))) std::abort();
    if (has_id3v1 && (bytes.tail != song.substr(song.size() - 128) || *bytes.end != length - 128))
        std::abort();
    if (!has_id3v1 && *bytes.end != length) std::abort();
    if (copy_tags.form == tags::TagForm::AsTheyAre && !has_id3v1 && !bytes.tail.empty()) std::abort();

    if (!bytes.head.empty()) {
        tags::TID3v2Tag head;
        if (head.ReadFromBytes(bytes.head) != tags::TagResult::Success || head.TagSize != bytes.head.size())
            std::abort();
        if (copy_tags.form == tags::TagForm::Id3v23WithId3v1 && head.Version != 3) std::abort();
    }
    return 0;
}
