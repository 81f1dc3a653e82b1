#include "formats/format_summary.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

#include "formats/bounded_bytes.h"
#include "formats/byte_order.h"
#include "formats/field_values.h"
#include "platform/code_pages.h"
#include "tags/genre_list.h"
#include "tags/tag_text.h"

namespace formats {
namespace {

// Every box header read counts against this; no real file comes near it, and
// it keeps a file made of countless tiny boxes from holding the reader long.
constexpr int max_boxes = 10000;
// Boxes read whole (headers of the stream, tag items) are small; a larger one
// is skipped unread.
constexpr std::int64_t max_read_box = 64 * 1024;

constexpr std::uint32_t type_of(const char (&name)[5]) {
    std::uint32_t type = 0;
    for (int i = 0; i < 4; ++i) type = (type << 8) | static_cast<unsigned char>(name[i]);
    return type;
}

// The types of the text items begin with "©", the byte 0xA9.
constexpr std::uint32_t marked(const char (&name)[4]) {
    const char full[5] = {'\xA9', name[0], name[1], name[2], '\0'};
    return type_of(full);
}

constexpr std::uint32_t moov = type_of("moov");
constexpr std::uint32_t mdat = type_of("mdat");
constexpr std::uint32_t mvhd = type_of("mvhd");
constexpr std::uint32_t trak = type_of("trak");
constexpr std::uint32_t mdia = type_of("mdia");
constexpr std::uint32_t mdhd = type_of("mdhd");
constexpr std::uint32_t hdlr = type_of("hdlr");
constexpr std::uint32_t minf = type_of("minf");
constexpr std::uint32_t stbl = type_of("stbl");
constexpr std::uint32_t stsd = type_of("stsd");
constexpr std::uint32_t soun = type_of("soun");
constexpr std::uint32_t mp4a = type_of("mp4a");
constexpr std::uint32_t alac = type_of("alac");
constexpr std::uint32_t esds = type_of("esds");
constexpr std::uint32_t wave = type_of("wave");
constexpr std::uint32_t udta = type_of("udta");
constexpr std::uint32_t meta = type_of("meta");
constexpr std::uint32_t ilst = type_of("ilst");
constexpr std::uint32_t data = type_of("data");
constexpr std::uint32_t gnre = type_of("gnre");

struct Box {
    std::uint32_t type = 0;
    std::int64_t start = 0;
    std::int64_t header = 8;  // 16 with a 64-bit size
    std::int64_t size = 0;    // the header included

    std::int64_t body() const { return start + header; }
    std::int64_t body_size() const { return size - header; }
    std::int64_t end() const { return start + size; }
};

// The box whose header `head` holds, at `position` among boxes that end at
// `end`; nothing when it does not fit there.
std::optional<Box> box_from(std::string_view head, std::int64_t position, std::int64_t end) {
    if (head.size() < 8) return std::nullopt;
    Box box;
    box.type = be32(head, 4);
    box.start = position;
    std::uint64_t size = be32(head, 0);
    if (size == 1) {
        if (head.size() < 16) return std::nullopt;
        box.header = 16;
        size = be64(head, 8);
    } else if (size == 0) {
        size = static_cast<std::uint64_t>(end - position);  // up to the end of what holds it
    }
    if (size < static_cast<std::uint64_t>(box.header) || size > static_cast<std::uint64_t>(end - position))
        return std::nullopt;
    box.size = static_cast<std::int64_t>(size);
    return box;
}

// The boxes of a file, loaded strictly in file order: whatever lies before a
// load is given up, so the byte source reads little of a skipped box.
class BoxFile {
public:
    explicit BoxFile(platform::ByteSource& bytes) : bytes_(bytes) {}

    std::int64_t size() const { return bytes_.size(); }

    std::optional<std::string_view> load(std::int64_t position, std::int64_t count) {
        return bytes_.load(position, count);
    }

    std::optional<Box> box_at(std::int64_t position, std::int64_t end) {
        if (--boxes_left_ < 0) return std::nullopt;
        auto head = load(position, 8);
        if (head && be32(*head, 0) == 1) head = end - position < 16 ? std::nullopt : load(position, 16);
        return head ? box_from(*head, position, end) : std::nullopt;
    }

    // The box after its header, for one small enough to read whole.
    std::optional<std::string_view> body(const Box& box) {
        if (box.body_size() > max_read_box) return std::nullopt;
        return load(box.body(), box.body_size());
    }

    // The first `count` bytes after the header, when the box has them.
    std::optional<std::string_view> body_start(const Box& box, std::int64_t count) {
        if (box.body_size() < count) return std::nullopt;
        return load(box.body(), count);
    }

private:
    BoundedBytes bytes_;
    int boxes_left_ = max_boxes;
};

// Visits the boxes that fill [begin, end) in order; false when one of them
// passes the end, or when `visit` finds damage. A tail shorter than a header
// is left alone: QuickTime ends some box lists with four zero bytes.
template <typename Visit>
bool for_each_box(BoxFile& file, std::int64_t begin, std::int64_t end, Visit&& visit) {
    for (std::int64_t p = begin; end - p >= 8;) {
        const std::optional<Box> box = file.box_at(p, end);
        if (!box || !visit(*box)) return false;
        p = box->end();
    }
    return true;
}

template <typename Visit>
bool for_each_child(BoxFile& file, const Box& parent, Visit&& visit) {
    return for_each_box(file, parent.body(), parent.end(), visit);
}

// The boxes of a block already loaded, with the bytes after each header; they
// end at the first one that is damaged.
template <typename Visit>
void for_each_box_in(std::string_view block, Visit&& visit) {
    const auto end = static_cast<std::int64_t>(block.size());
    for (std::int64_t p = 0; end - p >= 8;) {
        const std::optional<Box> box = box_from(block.substr(static_cast<std::size_t>(p)), p, end);
        if (!box) return;
        visit(box->type, block.substr(static_cast<std::size_t>(box->body()),
                                      static_cast<std::size_t>(box->body_size())));
        p = box->end();
    }
}

struct Timing {
    std::uint32_t timescale = 0;  // ticks per second
    std::uint64_t duration = 0;   // in ticks

    bool known() const { return timescale != 0 && duration != 0; }
};

// "mvhd" and "mdhd" begin alike; version 1 has 64-bit times and duration.
Timing read_timing(std::string_view body) {
    Timing timing;
    if (body.size() >= 20 && body[0] == 0) {
        timing.timescale = be32(body, 12);
        timing.duration = be32(body, 16);
        if (timing.duration == UINT32_MAX) timing.duration = 0;  // all ones: not known
    } else if (body.size() >= 32 && body[0] == 1) {
        timing.timescale = be32(body, 20);
        timing.duration = be64(body, 24);
        if (timing.duration == UINT64_MAX) timing.duration = 0;
    }
    return timing;
}

struct Track {
    Timing timing;
    std::uint32_t handler = 0;
    std::uint32_t codec = 0;  // the type of its audio sample entry
    int channels = 0;
    std::int32_t samplerate = 0;
    std::uint32_t average_bitrate = 0;  // bit/s, as the codec configuration tells it

    bool is_audio() const { return handler == soun && codec != 0; }
};

// A descriptor of an "esds" box: its tag and contents. The length comes in up
// to four 7-bit groups; `rest` moves past the descriptor.
std::optional<std::pair<unsigned, std::string_view>> next_descriptor(std::string_view& rest) {
    std::size_t length = 0;
    std::size_t i = 1;
    for (;; ++i) {
        if (i >= rest.size() || i > 4) return std::nullopt;
        const auto byte = static_cast<unsigned char>(rest[i]);
        length = (length << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) break;
    }
    ++i;
    if (length > rest.size() - i) return std::nullopt;
    const auto tag = static_cast<unsigned char>(rest[0]);
    const std::string_view contents = rest.substr(i, length);
    rest.remove_prefix(i + length);
    return std::pair{unsigned{tag}, contents};
}

// The average bit rate in an "esds" box: the last field of the decoder
// configuration inside the elementary stream descriptor. 0 when not there.
std::uint32_t esds_average_bitrate(std::string_view body) {
    if (body.size() < 4) return 0;
    std::string_view rest = body.substr(4);  // version and flags
    auto stream = next_descriptor(rest);
    if (!stream || stream->first != 0x03 || stream->second.size() < 3) return 0;
    std::string_view inner = stream->second;
    const auto flags = static_cast<unsigned char>(inner[2]);
    std::size_t skip = 3;
    if ((flags & 0x80) != 0) skip += 2;  // depends on another stream
    if ((flags & 0x40) != 0) {           // a URL, its length first
        if (inner.size() <= skip) return 0;
        skip += 1 + static_cast<unsigned char>(inner[skip]);
    }
    if ((flags & 0x20) != 0) skip += 2;  // OCR stream
    if (inner.size() < skip) return 0;
    inner.remove_prefix(skip);
    while (auto descriptor = next_descriptor(inner))
        if (descriptor->first == 0x04)
            return descriptor->second.size() >= 13 ? be32(descriptor->second, 9) : 0;
    return 0;
}

// The boxes inside an audio sample entry: the AAC decoder's "esds" (within
// "wave" in QuickTime's version 1 entries) or ALAC's own configuration, which
// holds the rate in full where the entry has only 16 bits for it.
void read_codec_boxes(std::string_view boxes, Track& track, bool in_wave = false) {
    for_each_box_in(boxes, [&](std::uint32_t type, std::string_view body) {
        if (type == esds && track.codec == mp4a) {
            track.average_bitrate = esds_average_bitrate(body);
        } else if (type == wave && !in_wave) {
            read_codec_boxes(body, track, true);
        } else if (type == alac && track.codec == alac && body.size() >= 28) {
            // Version and flags, then the configuration: channels at 9,
            // average bit rate at 16 and sample rate at 20.
            track.channels = static_cast<unsigned char>(body[4 + 9]);
            track.average_bitrate = be32(body, 4 + 16);
            const std::uint32_t rate = be32(body, 4 + 20);
            if (rate <= INT32_MAX) track.samplerate = static_cast<std::int32_t>(rate);
        }
    });
}

// "stsd": version and flags, the entry count, then the sample entries; the
// first of AAC or ALAC is the track's.
void read_sample_descriptions(std::string_view body, Track& track) {
    if (body.size() < 8) return;
    for_each_box_in(body.substr(8), [&](std::uint32_t type, std::string_view entry) {
        // Six reserved bytes and the data reference index, then the sound
        // description: version, revision, vendor, channels, sample size,
        // compression id, packet size and the rate in 16.16 fixed point.
        if (track.codec != 0 || (type != mp4a && type != alac) || entry.size() < 28) return;
        track.codec = type;
        track.channels = static_cast<int>(be16(entry, 16));
        track.samplerate = static_cast<std::int32_t>(be32(entry, 24) >> 16);
        std::size_t boxes = 28;
        const std::uint32_t version = be16(entry, 8);
        if (version == 1) {
            boxes += 16;  // four 32-bit packet and frame sizes
        } else if (version == 2) {
            // The rate as a 64-bit float and the channels as 32 bits follow.
            boxes += 36;
            if (entry.size() < boxes) return;
            const auto rate = std::bit_cast<double>(be64(entry, 32));
            track.samplerate = rate >= 1 && rate <= INT32_MAX ? static_cast<std::int32_t>(rate) : 0;
            track.channels = static_cast<int>(std::min<std::uint32_t>(be32(entry, 40), INT_MAX));
        }
        if (entry.size() > boxes) read_codec_boxes(entry.substr(boxes), track);
    });
}

bool read_sample_table(BoxFile& file, const Box& table, Track& track) {
    return for_each_child(file, table, [&](const Box& box) {
        if (box.type != stsd) return true;
        if (const auto body = file.body(box)) read_sample_descriptions(*body, track);
        return true;
    });
}

bool read_media(BoxFile& file, const Box& media, Track& track) {
    return for_each_child(file, media, [&](const Box& box) {
        if (box.type == mdhd) {
            if (const auto body = file.body(box)) track.timing = read_timing(*body);
        } else if (box.type == hdlr) {
            // Version and flags, a predefined field, then the handler type.
            if (const auto head = file.body_start(box, 12)) track.handler = be32(*head, 8);
        } else if (box.type == minf) {
            return for_each_child(file, box, [&](const Box& child) {
                return child.type != stbl || read_sample_table(file, child, track);
            });
        }
        return true;
    });
}

struct Tags {
    std::string title, artist, album, year, genre, comment;
    std::string genre_by_number;  // "gnre", taken only without a "©gen" text
};

// UTF-8 text as tag items hold it, any invalid byte made U+FFFD.
std::string item_text(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (platform::is_valid_utf8(text)) return std::string(text);
    return tags::to_utf8(tags::utf8_to_utf16(text));
}

std::string* text_field(std::uint32_t item, Tags& tags) {
    static constexpr std::pair<std::uint32_t, std::string Tags::*> fields[] = {
        {marked("nam"), &Tags::title}, {marked("ART"), &Tags::artist}, {marked("alb"), &Tags::album},
        {marked("day"), &Tags::year},  {marked("gen"), &Tags::genre},  {marked("cmt"), &Tags::comment},
    };
    for (const auto& [type, field] : fields)
        if (type == item) return &(tags.*field);
    return nullptr;
}

// An "ilst" item: one or more "data" boxes, each with its type and locale
// before the value.
void read_item(std::uint32_t item, std::string_view body, Tags& tags) {
    std::string* const field = item == gnre ? &tags.genre_by_number : text_field(item, tags);
    for_each_box_in(body, [&](std::uint32_t type, std::string_view box) {
        if (type != data || box.size() < 8) return;
        const std::uint32_t kind = be32(box, 0) & 0xFFFFFF;
        const std::string_view value = box.substr(8);
        if (item == gnre) {
            // The ID3v1 genre number plus one.
            if (value.size() >= 2 && be16(value, 0) != 0)
                join_value(*field, tags::genre_name(be16(value, 0) - 1));
        } else if (kind == 0 || kind == 1) {
            join_value(*field, item_text(value));
        }
    });
}

bool read_item_list(BoxFile& file, const Box& list, Tags& tags) {
    return for_each_child(file, list, [&](const Box& item) {
        // Covers and the items not shown are passed by their size, unread.
        if (item.type != gnre && text_field(item.type, tags) == nullptr) return true;
        if (const auto body = file.body(item)) read_item(item.type, *body, tags);
        return true;
    });
}

bool read_user_data(BoxFile& file, const Box& user_data, Tags& tags) {
    return for_each_child(file, user_data, [&](const Box& box) {
        if (box.type != meta) return true;
        // A full box, its children behind version and flags; QuickTime writes
        // it without them, so that "hdlr" follows at once.
        std::int64_t children = box.body() + 4;
        if (const auto head = file.body_start(box, 8); head && be32(*head, 4) == hdlr) children = box.body();
        if (children > box.end()) return false;
        return for_each_box(file, children, box.end(), [&](const Box& child) {
            return child.type != ilst || read_item_list(file, child, tags);
        });
    });
}

struct Movie {
    Timing timing;
    std::optional<Track> audio;  // the first track of AAC or ALAC
    Tags tags;
};

bool read_movie(BoxFile& file, const Box& movie_box, Movie& movie) {
    return for_each_child(file, movie_box, [&](const Box& box) {
        if (box.type == mvhd) {
            if (const auto body = file.body(box)) movie.timing = read_timing(*body);
        } else if (box.type == trak) {
            Track track;
            if (!for_each_child(file, box, [&](const Box& child) {
                    return child.type != mdia || read_media(file, child, track);
                }))
                return false;
            if (!movie.audio && track.is_audio()) movie.audio = track;
        } else if (box.type == udta) {
            return read_user_data(file, box, movie.tags);
        }
        return true;
    });
}

}  // namespace

std::optional<FormatSummary> read_mp4_summary(platform::ByteSource& bytes) {
    BoxFile file(bytes);
    Movie movie;
    bool has_movie = false;
    std::uint64_t media_bytes = 0;  // boxes do not overlap: never more than the file's size
    const bool whole = for_each_box(file, 0, file.size(), [&](const Box& box) {
        if (box.type == mdat) media_bytes += static_cast<std::uint64_t>(box.size);
        if (box.type != moov || has_movie) return true;
        has_movie = true;
        return read_movie(file, box, movie);
    });
    if (!whole || !movie.audio) return std::nullopt;

    const Track& audio = *movie.audio;
    FormatSummary summary;
    summary.format = audio.codec == alac ? "ALAC" : "AAC";
    summary.title = std::move(movie.tags.title);
    summary.artist = std::move(movie.tags.artist);
    summary.album = std::move(movie.tags.album);
    summary.year = std::move(movie.tags.year);
    summary.genre = first_present(movie.tags.genre, movie.tags.genre_by_number);
    summary.comment = std::move(movie.tags.comment);
    summary.channels = audio.channels;
    summary.samplerate = audio.samplerate;
    const Timing timing = audio.timing.known() ? audio.timing : movie.timing;
    if (timing.known()) {
        summary.duration = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(timing.duration / timing.timescale, UINT32_MAX));
        // Without a media box the codec's own figure is all there is.
        const unsigned __int128 rate =
            media_bytes == 0 ? audio.average_bitrate / 1000
                             : static_cast<unsigned __int128>(media_bytes) * 8 * timing.timescale /
                                   (static_cast<unsigned __int128>(timing.duration) * 1000);
        summary.bitrate = static_cast<int>(std::min<unsigned __int128>(rate, INT_MAX));
    }
    return summary;
}

}  // namespace formats
