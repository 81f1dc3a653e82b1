#pragma once
// Frame bodies that open with a text encoding byte, split into their fields
// and put together again, so their text can move to another encoding: version
// 2.3 knows only ISO-8859-1 and UTF-16 with a byte-order mark.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tags/id3v2_text.h"
#include "tags/tag_text.h"

namespace tags {

enum class FieldKind : std::uint8_t {
    Bytes1,    // fixed bytes: a picture type, a flag
    Bytes3,    // a language
    Bytes8,    // a date as YYYYMMDD
    Latin1,    // zero-terminated 8-bit text whatever the encoding: a MIME type, a price
    Text,      // zero-terminated text in the frame's encoding
    TextList,  // the rest: values in the frame's encoding, between terminators
    People,    // the rest: role and name pairs in the frame's encoding
    Rest,      // the rest as bytes: a picture, a URL
};

struct BodyField {
    FieldKind kind;
    std::string bytes;                  // fixed bytes, Latin1 and Rest
    std::vector<std::u16string> texts;  // Text (one), TextList and People
};

// The fields of a body of frame `id` (four characters) when it opens with an
// encoding byte; empty for frames without one and for those whose text we do
// not rewrite (synchronised lyrics, whose entries interleave text and times).
std::span<const FieldKind> body_layout(std::string_view id);
// True when the body of frame `id` opens with an encoding byte.
bool has_encoding_byte(std::string_view id);

struct SplitBody {
    TextEncoding encoding = TextEncoding::Latin1;
    std::vector<BodyField> fields;
};

// Splits `body` by `layout`; nothing when the body is empty or too short for
// a fixed field. A missing terminator ends a field at the end of the body;
// texts are trimmed as the tag layer reads them.
std::optional<SplitBody> split_body(std::string_view body, std::span<const FieldKind> layout,
                                    const CodePageChoice& choice);

// The body in `encoding`. With `slash_lists` the values of a TextList become
// one value joined by "/", as version 2.3 separates them.
std::string join_body(const SplitBody& body, TextEncoding encoding, bool slash_lists, const CodePageChoice& choice);

// True when every text of the body survives the tag's 8-bit code page.
bool fits_8bit(const SplitBody& body, const CodePageChoice& choice);

}  // namespace tags
