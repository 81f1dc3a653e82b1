#include "formats/format_summary.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <string_view>

#include "formats/bounded_bytes.h"
#include "formats/byte_order.h"
#include "formats/field_values.h"
#include "tags/tag_text.h"

namespace formats {
namespace {

using Guid = std::array<unsigned char, 16>;

// A GUID as ASF stores it: the first three fields little-endian, the last
// eight bytes in the order they are written.
consteval Guid guid(std::string_view text) {
    constexpr std::size_t digits[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    const auto hex = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    Guid id{};
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<unsigned char>(hex(text[digits[i]]) * 16 + hex(text[digits[i] + 1]));
    return id;
}

constexpr Guid header_object = guid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid file_properties_object = guid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid stream_properties_object = guid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid audio_media = guid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
constexpr Guid content_description_object = guid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid extended_content_description_object = guid("D2D0A440-E307-11D2-97F0-00A0C95EA850");

// GUID and size; the header object adds its object count and two reserved bytes.
constexpr std::int64_t object_header = 24;
constexpr std::int64_t header_object_header = 30;
// Real headers hold about a dozen objects; the rest of a longer list is not read.
constexpr std::uint32_t max_objects = 1024;

bool is(std::string_view b, std::size_t at, const Guid& id) {
    return std::equal(id.begin(), id.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](unsigned char a, char c) { return a == static_cast<unsigned char>(c); });
}

// UTF-16LE up to its terminating zero.
std::u16string units_of(std::string_view utf16) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const auto unit = static_cast<char16_t>(le16(utf16, i));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

// to_utf8 makes an unpaired surrogate U+FFFD, so the text is always valid.
std::string text_of(std::string_view utf16) {
    return tags::to_utf8(units_of(utf16));
}

struct Summary {
    FormatSummary summary;
    bool has_file_properties = false;
    bool has_audio = false;
    std::uint64_t duration = 0;          // in 100 ns
    std::uint64_t bytes_per_second = 0;  // of the audio stream
};

// Play duration and preroll; the audio starts after the preroll, so it does
// not count.
void read_file_properties(std::string_view object, Summary& found) {
    const std::uint64_t play_duration = le64(object, 64);
    const unsigned __int128 preroll =
        static_cast<unsigned __int128>(le64(object, 80)) * 10'000;  // ms to 100 ns
    found.duration = play_duration > preroll ? static_cast<std::uint64_t>(play_duration - preroll) : 0;
    found.has_file_properties = true;
}

// The audio stream's WAVEFORMATEX: format tag, channels, sample rate and
// average bytes per second.
void read_audio_format(std::string_view format, Summary& found) {
    found.summary.channels = static_cast<int>(le16(format, 2));
    const std::uint32_t rate = le32(format, 4);
    found.summary.samplerate = rate <= INT32_MAX ? static_cast<std::int32_t>(rate) : 0;
    found.bytes_per_second = le32(format, 8);
    found.has_audio = true;
}

// The extended content description: descriptors of a name, a value type and
// a value. Only string values of the names shown are loaded.
bool read_descriptors(BoundedBytes& file, std::int64_t position, std::int64_t end, FormatSummary& summary) {
    struct Name {
        std::u16string_view name;
        std::string FormatSummary::*field;
    };
    static constexpr Name names[] = {
        {u"WM/AlbumTitle", &FormatSummary::album},
        {u"WM/Year", &FormatSummary::year},
        {u"WM/Genre", &FormatSummary::genre},
    };
    const auto count = file.load(position, 2, end);
    if (!count) return false;
    position += 2;
    for (std::uint32_t i = le16(*count, 0); i > 0; --i) {
        const auto name_size = file.load(position, 2, end);
        if (!name_size) return false;
        const std::int64_t value_at = position + 2 + le16(*name_size, 0) + 4;
        const auto head = file.load(position, value_at - position, end);
        if (!head) return false;
        const std::uint32_t type = le16(*head, head->size() - 4);
        const std::uint32_t value_size = le16(*head, head->size() - 2);
        if (value_size > end - value_at) return false;
        const std::u16string name =
            type == 0 ? units_of(head->substr(2, head->size() - 6)) : std::u16string();
        for (const Name& wanted : names) {
            if (name != wanted.name) continue;
            const auto value = file.load(value_at, value_size, end);
            if (!value) return false;
            join_value(summary.*wanted.field, text_of(*value));
        }
        position = value_at + value_size;
    }
    return true;
}

// One object of the header; false when it is damaged.
bool read_object(BoundedBytes& file, std::int64_t position, std::int64_t end, const Guid& id,
                 Summary& found) {
    if (id == file_properties_object) {
        if (found.has_file_properties) return true;
        // Duration at 64 and preroll at 80 of 104 bytes.
        const auto object = file.load(position, 104, end);
        if (object) read_file_properties(*object, found);
        return object.has_value();
    }
    if (id == stream_properties_object) {
        // Stream type, error correction type, time offset, the lengths of the
        // type-specific and error correction data, flags and a reserved field.
        constexpr std::int64_t format_at = 78;
        const auto object = file.load(position, format_at, end);
        if (!object) return false;
        const std::uint32_t format_size = le32(*object, 64);
        if (format_size > end - position - format_at) return false;
        if (found.has_audio || !is(*object, 24, audio_media) || format_size < 12) return true;
        const auto format = file.load(position + format_at, 12, end);
        if (format) read_audio_format(*format, found);
        return format.has_value();
    }
    if (id == content_description_object) {
        // Five lengths: title, author, copyright, description, rating.
        const auto lengths = file.load(position, object_header + 10, end);
        if (!lengths) return false;
        std::uint32_t size[5];
        for (std::size_t i = 0; i < 5; ++i) size[i] = le16(*lengths, object_header + 2 * i);
        const std::int64_t text_at = position + object_header + 10;
        const auto text = file.load(text_at, size[0] + size[1] + size[2] + size[3], end);
        if (!text) return false;
        join_value(found.summary.title, text_of(text->substr(0, size[0])));
        join_value(found.summary.artist, text_of(text->substr(size[0], size[1])));
        join_value(found.summary.comment, text_of(text->substr(size[0] + size[1] + size[2], size[3])));
        return true;
    }
    if (id == extended_content_description_object)
        return read_descriptors(file, position + object_header, end, found.summary);
    return true;
}

}  // namespace

std::optional<FormatSummary> read_asf_summary(platform::ByteSource& bytes) {
    // Nothing is read ahead: the bytes behind a load are those of an object
    // or a value that is skipped (a picture's).
    BoundedBytes file(bytes, 0);
    const auto head = file.load(0, header_object_header);
    if (!head || !is(*head, 0, header_object)) return std::nullopt;
    const std::uint64_t header_size = le64(*head, 16);
    if (header_size < header_object_header || header_size > static_cast<std::uint64_t>(file.size()))
        return std::nullopt;
    const auto header_end = static_cast<std::int64_t>(header_size);

    Summary found;
    const std::uint32_t count = std::min(le32(*head, 24), max_objects);
    std::int64_t position = header_object_header;
    for (std::uint32_t i = 0; i < count && header_end - position >= object_header; ++i) {
        const auto object = file.load(position, object_header, header_end);
        const std::uint64_t size = object ? le64(*object, 16) : 0;
        if (size < object_header || size > static_cast<std::uint64_t>(header_end - position))
            return std::nullopt;
        Guid id;
        std::copy_n(object->begin(), id.size(), id.begin());
        const auto end = position + static_cast<std::int64_t>(size);
        if (!read_object(file, position, end, id, found)) return std::nullopt;
        position = end;
    }
    if (!found.has_file_properties || !found.has_audio) return std::nullopt;

    FormatSummary& summary = found.summary;
    summary.format = "WMA";
    summary.duration =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(found.duration / 10'000'000, UINT32_MAX));
    // A stream that tells no average is measured over the whole file.
    unsigned __int128 bitrate = found.bytes_per_second * 8 / 1000;
    if (bitrate == 0 && found.duration != 0)
        bitrate = static_cast<unsigned __int128>(file.size()) * 8 * 10'000 / found.duration;
    summary.bitrate = static_cast<int>(std::min<unsigned __int128>(bitrate, INT_MAX));
    return summary;
}

}  // namespace formats
