/*
 * Parses a Vorbis comment from any CommentSource. read_fields skips the vendor string, then for
 * each entry reads its length and at most key_room bytes, enough to see the key before its "=". An
 * entry with one of the keys and a value of at most longest_value bytes is read whole and joined
 * into its field; any other is skipped, so a large cover is never loaded. read_vorbis_comment then
 * copies the fields into the summary, and ViewSource sends an in-memory comment down the same
 * path.
 */
#include "formats/vorbis_comment.h"

#include <algorithm>
#include <array>

#include "formats/byte_order.h"
#include "formats/field_values.h"

namespace formats {
namespace {

// The longest key the summary takes, with its "=": only this much of an entry
// is read to learn whether the rest is wanted.
constexpr std::uint64_t key_room = sizeof "DESCRIPTION=" - 1;
// A longer value is no text to show in a list; it is passed over.
constexpr std::uint64_t longest_value = 1 << 20;

enum Field { artist, title, album, date, year, genre, comment, description, field_count };

struct Key {
    std::string_view name;
    Field field;
};

constexpr Key keys[] = {
    {"ARTIST", artist}, {"TITLE", title}, {"ALBUM", album},     {"DATE", date},
    {"YEAR", year},     {"GENRE", genre}, {"COMMENT", comment}, {"DESCRIPTION", description},
};

class ViewSource final : public CommentSource {
public:
    explicit ViewSource(std::string_view bytes) : bytes_(bytes) {}

    bool read(std::uint64_t count, std::string& into) override {
        // A count beyond what is left fails without consuming anything.
        if (count > bytes_.size()) return false;
        into.append(bytes_.substr(0, count));
        bytes_.remove_prefix(count);
        return true;
    }
    bool skip(std::uint64_t count) override {
        if (count > bytes_.size()) return false;
        bytes_.remove_prefix(count);
        return true;
    }

private:
    std::string_view bytes_;
};

bool read_length(CommentSource& source, std::uint32_t& length) {
    std::string field;
    if (!source.read(4, field)) return false;
    length = le32(field, 0);
    return true;
}

// Keys are ASCII; their letter case means nothing.
bool same_key(std::string_view key, std::string_view name) {
    return std::ranges::equal(key, name, [](char a, char b) {
        // Only the entry's side is raised to upper case, as every name in keys already is;
        // ranges::equal also fails on differing lengths, so "TITLES" never matches "TITLE".
        return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
    });
}

bool read_fields(CommentSource& source, std::array<std::string, field_count>& fields) {
    std::uint32_t vendor_length = 0;
    std::uint32_t count = 0;
    if (!read_length(source, vendor_length) || !source.skip(vendor_length) || !read_length(source, count))
        return false;
    // Every entry takes at least its length field, so a count no comment can
    // hold ends with the source.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!read_length(source, length)) return false;
        std::string entry;
        // For "TITLE=Song" (length 10) all 10 bytes are read here and rest is 0; for
        // "REPLAYGAIN_TRACK_GAIN=-6 dB" the 12 bytes read hold no "=", so the entry is skipped.
        const std::uint64_t head = std::min<std::uint64_t>(length, key_room);
        if (!source.read(head, entry)) return false;
        const std::size_t equals = entry.find('=');
        const Key* key = nullptr;
        if (equals != std::string::npos) {
            const auto found = std::ranges::find_if(keys, [&](const Key& k) {
                return same_key(std::string_view(entry).substr(0, equals), k.name);
            });
            if (found != std::end(keys)) key = found;
        }
        // head never exceeds length, so this cannot wrap.
        const std::uint64_t rest = length - head;
        // An overlong value is passed over and its field keeps what earlier entries gave.
        if (key == nullptr || rest > longest_value) {
            if (!source.skip(rest)) return false;
            continue;
        }
        // The rest is appended behind the head, so equals still points into the whole entry.
        if (!source.read(rest, entry)) return false;
        join_value(fields[key->field], utf8_or_windows_text(std::string_view(entry).substr(equals + 1)));
    }
    return true;
}

}  // namespace

bool read_vorbis_comment(CommentSource& source, FormatSummary& summary) {
    std::array<std::string, field_count> fields;
    if (!read_fields(source, fields)) return false;
    summary.artist = fields[artist];
    summary.title = fields[title];
    summary.album = fields[album];
    summary.year = first_present(fields[date], fields[year]);
    summary.genre = fields[genre];
    summary.comment = first_present(fields[comment], fields[description]);
    return true;
}

bool read_vorbis_comment(std::string_view comment, FormatSummary& summary) {
    ViewSource source(comment);
    return read_vorbis_comment(source, summary);
}

}  // namespace formats
