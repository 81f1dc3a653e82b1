#include "tags/id3v2_render.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "tags/cover_picture.h"
#include "tags/id3v2_body_fields.h"
#include "tags/id3v2_bytes.h"
#include "tags/id3v2_timestamp.h"

namespace tags {
namespace {

constexpr std::size_t largest_tag_content = 0x0FFFFFFF;  // what the header's 28 bits can say
constexpr std::size_t picture_data_field = 3;            // of the picture layout: MIME type, type, description, data

// A known identifier: its kind, and the version whose form of the kind it is.
struct KnownId {
    FrameKind kind;
    std::uint8_t version;
};

std::optional<KnownId> kind_in(std::string_view id, std::uint8_t version) {
    for (int kind = 1; kind < frame_kind_count; ++kind)  // 0 is the unknown kind
        if (frame_id(static_cast<FrameKind>(kind), version) == id) return KnownId{static_cast<FrameKind>(kind), version};
    return std::nullopt;
}

std::optional<KnownId> known_id(std::string_view id, std::uint8_t tag_version) {
    if (id.size() == 3) return kind_in(id, 2);
    // A four-character identifier is looked up in its tag's version first,
    // then in the other: a 2.4 tag with a stray TYER still has 2.3's year.
    const std::uint8_t other = tag_version == 4 ? 3 : 4;
    if (const std::optional<KnownId> known = kind_in(id, tag_version == 4 ? 4 : 3)) return known;
    return kind_in(id, other);
}

std::string text_body(std::string_view ascii) {
    return '\0' + std::string(ascii);
}

std::string mime_type_of(std::string_view image_format) {
    std::string lower(image_format);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower == "jpg" ? "image/jpeg" : "image/" + lower;
}

// Version 2.2's picture body, which names a 3-letter image format, in the
// later versions' form with a MIME type.
std::optional<std::string> picture_body_from_v22(std::string_view body) {
    if (body.size() < 5) return std::nullopt;
    return std::string(body.substr(0, 1)) + mime_type_of(body.substr(1, 3)) + '\0' + std::string(body.substr(4));
}

bool has_value_list(const SplitBody& body) {
    return std::any_of(body.fields.begin(), body.fields.end(), [](const BodyField& field) {
        return field.kind == FieldKind::TextList && field.texts.size() > 1;
    });
}

class Renderer {
public:
    Renderer(const TID3v2Tag& tag, std::uint8_t target, const RenderOptions& options)
        : tag_(tag), target_(target), options_(options), choice_{tag.UseCodePage, tag.CodePage} {}

    RenderedTag render() {
        for (const TID3v2Frame& frame : tag_.FrameList) render_frame(frame);
        RenderedTag result{{}, dropped_pictures_};
        if (frames_.empty()) return result;
        std::string tag = "ID3";
        tag += static_cast<char>(target_);
        tag.append(6, '\0');  // revision, flags, size
        for (const auto& [id, body] : frames_) {
            char size[4];
            if (target_ == 4)
                write_syncsafe(size, static_cast<std::uint32_t>(body.size()));
            else
                write_be32(size, static_cast<std::uint32_t>(body.size()));
            tag += id;
            tag.append(size, 4);
            tag.append(2, '\0');  // flags: their meanings differ between the versions
            tag += body;
        }
        if (tag.size() - 10 > largest_tag_content) return result;
        write_syncsafe(&tag[6], static_cast<std::uint32_t>(tag.size() - 10));
        result.bytes = std::move(tag);
        return result;
    }

private:
    void render_frame(const TID3v2Frame& frame) {
        // Compressed or encrypted bodies mean nothing without their flags.
        if (!frame.Parsable || frame.Data.empty()) return;
        const std::optional<KnownId> known = known_id(frame.ID, frame.Version);
        if (!known) {
            // A valid identifier of no kind we know (the constructor turns an
            // invalid one into Xs); a 2.2 one has no later form.
            if (frame.ID.size() == 4 && frame.ID != "XXXX") convert_and_add(frame.ID, frame.Data);
            return;
        }
        const FrameKind kind = known->kind;
        if ((known->version == 4) != (target_ == 4)) {
            switch (kind) {
                case FrameKind::Year:
                    add_recording_time(frame);
                    return;
                case FrameKind::OriginalReleaseYear:
                    if (const std::optional<RecordingTime> time = parse_timestamp(frame.GetText()))
                        add(frame_id(kind, target_), text_body(time->year));
                    return;
                case FrameKind::Date:
                case FrameKind::Time:  // in 2.4's recording time
                case FrameKind::Equalisation:
                case FrameKind::VolumeAdjustment:  // bodies of another layout
                    return;
                case FrameKind::MusicianCredits:
                    convert_and_add("IPLS", frame.Data);
                    return;
                default:
                    break;
            }
        }
        // 2.2's linked information names frames by 3-character identifiers.
        if (kind == FrameKind::LinkedInformation && known->version == 2) return;
        const std::string_view id = frame_id(kind, target_);
        if (id.empty()) return;
        if (kind == FrameKind::Picture) {
            if (known->version != 2)
                add_picture(frame.Data);
            else if (const std::optional<std::string> body = picture_body_from_v22(frame.Data))
                add_picture(*body);
            return;
        }
        convert_and_add(id, frame.Data);
    }

    void add_recording_time(const TID3v2Frame& year_frame) {
        if (target_ == 4) {
            const std::optional<RecordingTime> time = from_year_date_time(
                year_frame.GetText(), older_form_text(FrameKind::Date), older_form_text(FrameKind::Time));
            if (time) add("TDRC", text_body(timestamp_text(*time)));
            return;
        }
        const std::optional<RecordingTime> time = parse_timestamp(year_frame.GetText());
        if (!time) return;
        add("TYER", text_body(time->year));
        if (const std::string date = date_text(*time); !date.empty()) add("TDAT", text_body(date));
        if (const std::string hour = time_text(*time); !hour.empty()) add("TIME", text_body(hour));
    }

    // The text of the first frame of `kind` in its form before 2.4.
    std::u16string older_form_text(FrameKind kind) const {
        for (const TID3v2Frame& frame : tag_.FrameList) {
            const std::optional<KnownId> known = known_id(frame.ID, frame.Version);
            if (known && known->kind == kind && known->version != 4 && frame.Parsable) return frame.GetText();
        }
        return {};
    }

    void add_picture(std::string_view body) {
        if (options_.pictures == PictureRule::Remove) return;
        if (options_.pictures == PictureRule::Keep) {
            convert_and_add("APIC", body);
            return;
        }
        std::optional<SplitBody> split = split_body(body, body_layout("APIC"), choice_);
        std::optional<std::string> jpeg;
        if (split) jpeg = baseline_jpeg(split->fields[picture_data_field].bytes, options_.max_picture_side);
        if (!jpeg) {
            ++dropped_pictures_;
            return;
        }
        split->fields.front().bytes = "image/jpeg";
        split->fields[picture_data_field].bytes = std::move(*jpeg);
        add("APIC", join_body(*split, target_encoding(*split), false, choice_));
    }

    // Version 2.3 lacks UTF-16BE and UTF-8: their text goes into the 8-bit
    // code page when all of it survives that, otherwise into UTF-16.
    TextEncoding target_encoding(const SplitBody& body) const {
        const bool lacking = body.encoding == TextEncoding::Utf16BigEndian || body.encoding == TextEncoding::Utf8;
        if (target_ == 4 || !lacking) return body.encoding;
        return fits_8bit(body, choice_) ? TextEncoding::Latin1 : TextEncoding::Utf16;
    }

    // Adds the frame with its body moved to the target version's encodings
    // and, for 2.3, its value lists joined; bodies that need neither stay as
    // they are, byte for byte.
    void convert_and_add(std::string_view id, std::string_view body) {
        if (target_ == 4 || !has_encoding_byte(id)) {
            add(id, std::string(body));
            return;
        }
        const std::optional<SplitBody> split = split_body(body, body_layout(id), choice_);
        const bool lacking = split ? target_encoding(*split) != split->encoding
                                   : text_encoding(static_cast<std::uint8_t>(body[0])) >= TextEncoding::Utf16BigEndian;
        if (!lacking && !(split && has_value_list(*split)))
            add(id, std::string(body));
        else if (split && !split->fields.empty())
            add(id, join_body(*split, target_encoding(*split), true, choice_));
        // else: an encoding 2.3 lacks in a body we cannot split (synchronised
        // lyrics, a body too short for its own layout): left out.
    }

    void add(std::string_view id, std::string body) {
        // Both versions allow one text frame of an identifier, and 2.3 one
        // people list.
        const bool one_allowed = (id.starts_with('T') && id != "TXXX") || id == "IPLS";
        if (one_allowed && !single_ids_.emplace(id).second) return;
        frames_.emplace_back(std::string(id), std::move(body));
    }

    const TID3v2Tag& tag_;
    std::uint8_t target_;
    RenderOptions options_;
    CodePageChoice choice_;
    std::vector<std::pair<std::string, std::string>> frames_;
    std::set<std::string, std::less<>> single_ids_;
    int dropped_pictures_ = 0;
};

}  // namespace

RenderedTag render_id3v2(const TID3v2Tag& tag, int major_version, const RenderOptions& options) {
    if (major_version != 3 && major_version != 4) return {};
    return Renderer(tag, static_cast<std::uint8_t>(major_version), options).render();
}

}  // namespace tags
