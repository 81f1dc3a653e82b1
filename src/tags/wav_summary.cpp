#include "tags/format_summary.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/code_pages.h"
#include "tags/byte_order.h"
#include "tags/id3v2_tag.h"
#include "tags/id3v2_tag_header.h"
#include "tags/tag_text.h"

namespace tags {
namespace {

// A chunk header that is not held yet is read with this much of what follows,
// so the small chunks in front of the audio come in one read, while of the
// audio no more than this is read.
constexpr std::int64_t read_ahead = 4 * 1024;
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
    bytes = bytes.substr(0, bytes.find('\0'));
    return platform::is_valid_utf8(bytes) ? std::string(bytes) : platform::to_utf8(bytes, "CP1252");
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
        const std::size_t length =
            read_le32(reinterpret_cast<const std::uint8_t*>(list.data() + position + 4));
        position += chunk_header_size;
        if (length > list.size() - position) return;
        const auto item = std::ranges::find(items, id, &Item::id);
        if (item != std::end(items)) {
            const std::string value = info_text(list.substr(position, length));
            std::string& text = texts.*item->text;
            if (!value.empty()) text += (text.empty() ? "" : "; ") + value;
        }
        position += length + (length & 1);
        if (position > list.size()) return;
    }
}

// The tag of an "id3 " chunk's body.
Texts read_id3(std::string_view chunk) {
    TID3v2Tag tag;
    tag.ReadFromBytes(chunk);
    return {to_utf8(tag.Artist()), to_utf8(tag.Title()), to_utf8(tag.Album()),
            to_utf8(tag.Year()),   to_utf8(tag.Genre()), to_utf8(tag.GetComment("*", u""))};
}

const std::string& first_present(const std::string& id3, const std::string& info) {
    return id3.empty() ? info : id3;
}

}  // namespace

std::optional<FormatSummary> read_wav_summary(ByteSource& bytes) {
    const std::int64_t size = bytes.size();
    if (size < 12) return std::nullopt;
    bytes.hold(0, 12, read_ahead);
    if (bytes.view(0, 4) != "RIFF" || bytes.view(8, 4) != "WAVE") return std::nullopt;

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
    for (int chunk = 0; chunk < most_chunks && position <= size - chunk_header_size; ++chunk) {
        bytes.hold(position, chunk_header_size, read_ahead);
        const std::string id(bytes.view(position, 4));
        const std::int64_t length = read_le32(bytes.at(position + 4));
        const std::int64_t body = position + chunk_header_size;
        if (id == "data") {
            // Audio cut short still plays as far as it goes.
            if (!has_data) data_size = std::min(length, size - body);
            has_data = true;
        } else if (length > size - body) {
            break;
        } else if (id == "fmt " && !has_format) {
            if (length < format_size) return std::nullopt;
            bytes.hold(body, format_size, read_ahead);
            const std::uint8_t* b = bytes.at(body);
            summary.channels = b[2] | (b[3] << 8);
            summary.samplerate = static_cast<std::int32_t>(
                std::min<std::uint32_t>(read_le32(b + 4), std::numeric_limits<std::int32_t>::max()));
            byte_rate = read_le32(b + 8);
            has_format = true;
        } else if (id == "LIST" && length <= longest_list) {
            bytes.hold(body, length, read_ahead);
            read_info(bytes.view(body, length), info);
        } else if (id == "id3 " || id == "ID3 ") {
            // The tag's own size may be less than the chunk's.
            const std::int64_t head = std::min<std::int64_t>(length, 10);
            bytes.hold(body, head, read_ahead);
            const ID3v2Header header = parse_id3v2_header(bytes.view(body, head));
            if (header.result == TagResult::Success) {
                const std::int64_t tag_size = std::min<std::int64_t>(length, header.tag_size);
                bytes.hold(body, tag_size, read_ahead);
                id3 = read_id3(bytes.view(body, tag_size));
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

}  // namespace tags
