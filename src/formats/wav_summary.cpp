#include "formats/format_summary.h"

#include <algorithm>
#include <limits>
#include <string>

#include "formats/bounded_bytes.h"
#include "formats/byte_order.h"
#include "formats/field_values.h"
#include "tags/id3v2_tag.h"
#include "tags/id3v2_tag_header.h"
#include "tags/tag_text.h"

namespace formats {
namespace {

// Files hold a handful of chunks; a chain of empty ones through a large file
// is damage.
constexpr int most_chunks = 1024;
// INFO texts are short; a longer list is something else.
constexpr std::int64_t longest_list = 1 << 20;
constexpr std::int64_t chunk_header_size = 8;
constexpr std::int64_t format_size = 16;

struct Texts {
    std::string artist, title, album, year, genre, comment;
};

// An INFO text is meant to end at its first NUL; what follows is padding.
std::string info_text(std::string_view bytes) {
    return utf8_or_windows_text(bytes.substr(0, bytes.find('\0')));
}

// The texts of a "LIST" chunk's body of type "INFO".
void read_info(std::string_view list, Texts& texts) {
    if (!list.starts_with("INFO")) return;
    struct Item {
        std::string_view id;
        std::string Texts::*text;
    };
    static constexpr Item items[] = {
        {"INAM", &Texts::title}, {"IART", &Texts::artist}, {"IPRD", &Texts::album},
        {"ICRD", &Texts::year},  {"IGNR", &Texts::genre},  {"ICMT", &Texts::comment},
    };
    std::size_t position = 4;
    while (list.size() - position >= chunk_header_size) {
        const std::string_view id = list.substr(position, 4);
        const std::size_t length = le32(list, position + 4);
        position += chunk_header_size;
        if (length > list.size() - position) return;
        const auto item = std::ranges::find(items, id, &Item::id);
        if (item != std::end(items)) join_value(texts.*item->text, info_text(list.substr(position, length)));
        position += length + (length & 1);
        if (position > list.size()) return;
    }
}

// The tag of an "id3 " chunk's body.
Texts read_id3(std::string_view chunk) {
    tags::TID3v2Tag tag;
    tag.ReadFromBytes(chunk);
    return {tags::to_utf8(tag.Artist()), tags::to_utf8(tag.Title()), tags::to_utf8(tag.Album()),
            tags::to_utf8(tag.Year()),   tags::to_utf8(tag.Genre()), tags::to_utf8(tag.GetComment("*", u""))};
}

}  // namespace

std::optional<FormatSummary> read_wav_summary(platform::ByteSource& bytes) {
    BoundedBytes file(bytes);
    const std::int64_t size = file.size();
    const auto head = file.load(0, 12);
    if (!head || head->substr(0, 4) != "RIFF" || head->substr(8, 4) != "WAVE") return std::nullopt;

    FormatSummary summary;
    summary.format = "WAV";
    bool has_format = false;
    bool has_data = false;
    std::uint32_t byte_rate = 0;
    std::int64_t data_size = 0;
    Texts id3;
    Texts info;
    // The RIFF size is not trusted: writers that stream leave it open, so the
    // chunks are followed to the end of the file.
    std::int64_t position = 12;
    for (int chunk = 0; chunk < most_chunks; ++chunk) {
        const auto header = file.load(position, chunk_header_size);
        if (!header) break;
        const std::string id(header->substr(0, 4));
        const std::int64_t length = le32(*header, 4);
        const std::int64_t body = position + chunk_header_size;
        if (id == "data") {
            // Audio cut short still plays as far as it goes.
            if (!has_data) data_size = std::min(length, size - body);
            has_data = true;
        } else if (length > size - body) {
            break;
        } else if (id == "fmt " && !has_format) {
            if (length < format_size) return std::nullopt;
            const auto format = file.load(body, format_size);
            if (!format) return std::nullopt;
            summary.channels = static_cast<int>(le16(*format, 2));
            summary.samplerate = static_cast<std::int32_t>(
                std::min<std::uint32_t>(le32(*format, 4), std::numeric_limits<std::int32_t>::max()));
            byte_rate = le32(*format, 8);
            has_format = true;
        } else if (id == "LIST" && length <= longest_list) {
            if (const auto list = file.load(body, length)) read_info(*list, info);
        } else if (id == "id3 " || id == "ID3 ") {
            // The tag's own size may be less than the chunk's.
            const auto tag_head = file.load(body, std::min<std::int64_t>(length, 10));
            const tags::ID3v2Header tag_header =
                tags::parse_id3v2_header(tag_head.value_or(std::string_view()));
            if (tag_header.result == tags::TagResult::Success) {
                const auto tag = file.load(body, std::min<std::int64_t>(length, tag_header.tag_size));
                if (tag) id3 = read_id3(*tag);
            }
        }
        position = body + length + (length & 1);
    }
    if (!has_format || !has_data) return std::nullopt;

    summary.artist = first_present(id3.artist, info.artist);
    summary.title = first_present(id3.title, info.title);
    summary.album = first_present(id3.album, info.album);
    summary.year = first_present(id3.year, info.year);
    summary.genre = first_present(id3.genre, info.genre);
    summary.comment = first_present(id3.comment, info.comment);
    if (byte_rate > 0) {
        summary.duration = static_cast<std::uint32_t>(data_size / byte_rate);
        summary.bitrate = static_cast<int>(std::uint64_t{byte_rate} * 8 / 1000);
    }
    return summary;
}

}  // namespace formats
