#include "tags/device_copy.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_copy.h"
#include "platform/regular_file.h"
#include "seams/error_reporter.h"
#include "tags/id3v1_tag.h"
#include "tags/id3v2_tag_header.h"

namespace tags {
namespace {

constexpr std::int64_t id3v1_size = 128;

// The `count` bytes of `file` at `position`; nothing when the file holds
// fewer (it changed since its size was taken) or reading fails.
std::optional<std::string> bytes_at(const platform::RegularFile& file, std::int64_t position,
                                    std::int64_t count, std::error_code& error) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    error = platform::read_exactly(file, position, bytes);
    if (error) return std::nullopt;
    return bytes;
}

// ReplayGain as taggers write it: user text frames "REPLAYGAIN_TRACK_GAIN" and
// the like (any letter case, in any text encoding), and the relative volume
// frames of versions 2.2 to 2.4.
bool is_replay_gain_frame(const TID3v2Frame& frame) {
    if (frame.ID == "RVA2" || frame.ID == "RVAD" || frame.ID == "RVA") return true;
    if (frame.ID != "TXXX" && frame.ID != "TXX") return false;
    // The description's letters, whatever its encoding (UTF-16 puts a zero byte beside each ASCII letter).
    std::string description;
    for (std::size_t i = 1; i < frame.Data.size() && description.size() < 11; ++i) {
        const char c = frame.Data[i];
        if (c == '\0' || c == '\xFF' || c == '\xFE') continue;
        description += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return description == "replaygain_";
}

}  // namespace

std::string id3v1_from(const TID3v2Tag& v2) {
    seams::SilentErrorReporter errors;  // a tag that cannot be read gives a copy without it: nothing to show
    TID3v1Tag v1(errors);
    v1.SetTitle(v2.Title());
    v1.SetArtist(v2.Artist());
    v1.SetAlbum(v2.Album());
    v1.SetYear(to_utf8(v2.Year()));  // 2.4's recording time begins with the year
    v1.SetComment(v2.GetComment("*", u""));
    const std::string track = to_utf8(v2.GetText(FrameKind::TrackNumber));
    v1.SetTrack(std::string_view(track).substr(0, track.find('/')));  // "3/12": track 3 of 12
    v1.SetGenre(v2.Genre());
    return v1.Render();
}

std::optional<DeviceCopy> device_copy(const std::filesystem::path& source, const CopyTags& tags,
                                      std::error_code& error, bool without_replay_gain) {
    const platform::RegularFile file(source);
    if (!file.ok()) {
        error = file.error();
        return std::nullopt;
    }
    const std::int64_t size = file.size();
    const auto start = bytes_at(file, 0, std::min<std::int64_t>(size, 10), error);
    if (!start) return std::nullopt;

    // A tag that cannot be read (damaged, compressed, of an unknown version)
    // counts as none: it stays in the copy as part of the audio, as it was.
    TID3v2Tag v2;
    std::int64_t tag_size = 0;
    if (const ID3v2Header header = parse_id3v2_header(*start); header.result == TagResult::Success) {
        const auto tag = bytes_at(file, 0, std::min<std::int64_t>(size, header.tag_size), error);
        if (!tag) return std::nullopt;
        if (v2.ReadFromBytes(*tag) == TagResult::Success) tag_size = static_cast<std::int64_t>(tag->size());
    }
    if (without_replay_gain) std::erase_if(v2.FrameList, is_replay_gain_frame);
    std::optional<std::string> id3v1;
    if (size >= id3v1_size) {
        auto end = bytes_at(file, size - id3v1_size, id3v1_size, error);
        if (!end) return std::nullopt;
        if (end->starts_with("TAG")) id3v1 = std::move(end);
    }

    DeviceCopy copy;
    platform::CopySource& bytes = copy.bytes;
    bytes.file = source;
    const std::int64_t audio_end = size - (id3v1 ? id3v1_size : 0);
    bytes.end = audio_end;
    bytes.begin = std::min(tag_size, audio_end);
    if (tag_size > 0) {
        const int version = tags.form == TagForm::AsTheyAre && v2.Version == 4 ? 4 : 3;
        RenderedTag rendered = render_id3v2(v2, version, tags.render);
        bytes.head = std::move(rendered.bytes);
        copy.dropped_pictures = rendered.dropped_pictures;
    }
    if (id3v1) {
        bytes.tail = std::move(*id3v1);
    } else if (tags.form == TagForm::Id3v23WithId3v1 && tag_size > 0) {
        bytes.tail = id3v1_from(v2);
    }
    return copy;
}

}  // namespace tags
