/*
 * Gives, per frame ID, the field layout of bodies that open with an encoding byte, splits such a
 * body into those fields and joins them again in another encoding. IDs in the table get their own
 * layout, any other ID starting with 'T' gets a single TextList, and every other ID gets none.
 * split_body walks the layout while advancing one offset; join_body writes the new encoding byte,
 * then each field with terminators sized to that encoding. fits_8bit checks that every text
 * survives a round trip through the code page.
 */
#include "tags/id3v2_body_fields.h"

#include <algorithm>
#include <array>

namespace tags {
namespace {

using enum FieldKind;

constexpr std::array text_frame{TextList};
constexpr std::array user_text{Text, TextList};
constexpr std::array people{People};
constexpr std::array comment{Bytes3, Text, TextList};
constexpr std::array user_url{Text, Rest};
constexpr std::array picture{Latin1, Bytes1, Text, Rest};
constexpr std::array object{Latin1, Text, Text, Rest};
constexpr std::array terms_of_use{Bytes3, TextList};
constexpr std::array ownership{Latin1, Bytes8, TextList};
constexpr std::array commercial{Latin1, Bytes8, Latin1, Bytes1, Text, Text, Latin1, Rest};

struct LayoutRow {
    std::string_view id;
    std::span<const FieldKind> fields;
};

// Frames other than text frames ("T...") that open with an encoding byte.
constexpr std::array<LayoutRow, 12> layouts{{
    {"TXXX", user_text},
    {"IPLS", people},
    {"TIPL", people},
    {"TMCL", people},
    {"COMM", comment},
    {"USLT", comment},
    {"WXXX", user_url},
    {"APIC", picture},
    {"GEOB", object},
    {"USER", terms_of_use},
    {"OWNE", ownership},
    {"COMR", commercial},
}};

// These encodings end a text with two zero bytes instead of one.
bool wide(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16 || encoding == TextEncoding::Utf16BigEndian;
}

std::size_t fixed_length(FieldKind kind) {
    // Called only for the three Bytes kinds; every kind but Bytes1 and Bytes3 gives 8.
    return kind == Bytes1 ? 1 : kind == Bytes3 ? 3 : 8;
}

std::string encode_in(std::u16string_view text, TextEncoding encoding, const CodePageChoice& choice) {
    switch (encoding) {
        case TextEncoding::Latin1:
            return encode_8bit(text, choice);
        case TextEncoding::Utf16:
            return encode_text(text, true, choice);
        // High byte first: u'A' becomes 0x00 0x41.
        case TextEncoding::Utf16BigEndian: {
            std::string bytes;
            for (const char16_t c : text) {
                bytes += static_cast<char>(c >> 8);
                bytes += static_cast<char>(c & 0xFF);
            }
            return bytes;
        }
        case TextEncoding::Utf8:
            return to_utf8(text);
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

}  // namespace

std::span<const FieldKind> body_layout(std::string_view id) {
    for (const LayoutRow& row : layouts)
        if (row.id == id) return row.fields;
    if (id.starts_with('T')) return text_frame;
    return {};
}

bool has_encoding_byte(std::string_view id) {
    // SYLT opens with an encoding byte but has no layout, so its text is never rewritten.
    return id == "SYLT" || !body_layout(id).empty();
}

std::optional<SplitBody> split_body(std::string_view body, std::span<const FieldKind> layout,
                                    const CodePageChoice& choice) {
    if (body.empty()) return std::nullopt;
    SplitBody split;
    split.encoding = text_encoding(static_cast<std::uint8_t>(body[0]));
    std::size_t at = 1;
    for (const FieldKind kind : layout) {
        BodyField& field = split.fields.emplace_back(BodyField{kind, {}, {}});
        switch (kind) {
            case Bytes1:
            case Bytes3:
            case Bytes8:
                // at never passes body.size(), so the subtraction cannot wrap; a 3-byte COMM body
                // (encoding plus 2 bytes) fails here, since the language needs 3.
                if (body.size() - at < fixed_length(kind)) return std::nullopt;
                field.bytes = body.substr(at, fixed_length(kind));
                at += fixed_length(kind);
                break;
            case Latin1: {
                const Terminated part = split_terminated(body, at, TextEncoding::Latin1);
                field.bytes = part.field;
                // The next field starts where the terminated part leaves off.
                at = body.size() - part.rest.size();
                break;
            }
            case Text: {
                const Terminated part = split_terminated(body, at, split.encoding);
                field.texts.push_back(decode_text(part.field, split.encoding, choice));
                at = body.size() - part.rest.size();
                break;
            }
            case TextList:
            case People:
                // Consumes the body to its end, one terminated value at a time.
                while (at < body.size()) {
                    const Terminated part = split_terminated(body, at, split.encoding);
                    field.texts.push_back(decode_text(part.field, split.encoding, choice));
                    at = body.size() - part.rest.size();
                }
                break;
            case Rest:
                // min keeps substr from throwing when the earlier fields used the whole body.
                field.bytes = body.substr(std::min(at, body.size()));
                at = body.size();
                break;
        }
    }
    return split;
}

std::string join_body(const SplitBody& body, TextEncoding encoding, bool slash_lists, const CodePageChoice& choice) {
    const std::string_view end = wide(encoding) ? std::string_view("\0\0", 2) : std::string_view("\0", 1);
    // The first byte is the encoding's numeric value.
    std::string out(1, static_cast<char>(encoding));
    for (const BodyField& field : body.fields) {
        switch (field.kind) {
            case Bytes1:
            case Bytes3:
            case Bytes8:
            case Rest:
                out += field.bytes;
                break;
            case Latin1:
                out += field.bytes;
                out += '\0';
                break;
            case Text:
                // A Text field with no value still writes an empty text and its terminator.
                out += encode_in(field.texts.empty() ? u"" : field.texts.front(), encoding, choice);
                out += end;
                break;
            case TextList:
                if (slash_lists) {
                    std::u16string joined;
                    for (const std::u16string& value : field.texts) {
                        // Empty values are dropped: {"Rock", "", "Pop"} becomes "Rock/Pop".
                        if (value.empty()) continue;
                        if (!joined.empty()) joined += u'/';
                        joined += value;
                    }
                    out += encode_in(joined, encoding, choice);
                    break;
                }
                [[fallthrough]];
            case People:
                for (std::size_t i = 0; i < field.texts.size(); ++i) {
                    // Terminators go between values, none after the last.
                    if (i > 0) out += end;
                    out += encode_in(field.texts[i], encoding, choice);
                }
                break;
        }
    }
    return out;
}

bool fits_8bit(const SplitBody& body, const CodePageChoice& choice) {
    for (const BodyField& field : body.fields)
        for (const std::u16string& text : field.texts)
            if (decode_8bit(encode_8bit(text, choice), choice) != text) return false;
    return true;
}

}  // namespace tags
