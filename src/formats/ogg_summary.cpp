#include "formats/format_summary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "formats/bounded_bytes.h"
#include "formats/byte_order.h"
#include "formats/vorbis_comment.h"

namespace formats {
namespace {

constexpr std::int64_t page_header_size = 27;
// A page header with the longest segment table: a later page's header not
// held yet is read with this much, so that its data is not read with it.
constexpr std::int64_t longest_page_header = page_header_size + 255;
// The start of the file is read in one go of read_ahead bytes, which holds the
// first header pages. Later header data not held yet is read with that much of
// its page behind it, so a page of cover data is never read whole just to pass
// over it.
// The file's end is searched for the last page in the short stretch first,
// then in the long one, which holds a page of the largest size.
constexpr std::int64_t first_tail = 8 * 1024;
constexpr std::int64_t longest_tail = 64 * 1024;
// The header packets take a few pages, a cover of megabytes some dozens;
// headers that go on past this many pages belong to a broken stream.
constexpr int most_header_pages = 4096;

constexpr std::uint8_t continued_packet = 0x01;
constexpr std::int64_t vorbis_id_size = 30;
constexpr std::int64_t opus_head_size = 19;
// Opus is decoded at 48 kHz whatever rate its source had.
constexpr std::uint32_t opus_rate = 48000;

// Whether the bytes from `header` on begin a page: "OggS" and the stream
// structure version 0. Tried at every byte of the tail searched for the last
// page, so it compares as plainly as it can.
bool starts_page(const char* header) {
    return std::memcmp(header, "OggS", 4) == 0 && header[4] == 0;
}

struct Page {
    std::int64_t position = 0;
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    int segments = 0;
    std::array<std::uint8_t, 255> lacing{};
    std::int64_t data_length = 0;

    std::int64_t data() const { return position + page_header_size + segments; }
    std::int64_t end() const { return data() + data_length; }
};

// The header of a page that lies wholly in the file at `position`; nothing
// when there is none.
std::optional<Page> read_page(BoundedBytes& file, std::int64_t position) {
    const auto header = file.load(position, page_header_size);
    if (!header || !starts_page(header->data())) return std::nullopt;
    Page page;
    page.position = position;
    page.flags = static_cast<std::uint8_t>((*header)[5]);
    page.serial = le32(*header, 14);
    page.segments = static_cast<std::uint8_t>((*header)[26]);
    const auto lacing = file.load(position + page_header_size, page.segments);
    if (!lacing) return std::nullopt;
    std::copy(lacing->begin(), lacing->end(), page.lacing.begin());
    for (int i = 0; i < page.segments; ++i) page.data_length += page.lacing[i];
    if (page.end() > file.size()) return std::nullopt;
    return page;
}

// The packets of the logical stream the first page belongs to, read or passed
// over across its pages; pages of other streams between them are passed over.
class Packets final : public CommentSource {
public:
    Packets(platform::ByteSource& bytes, const Page& first)
        : data_bytes_(bytes), page_headers_(bytes, longest_page_header), page_(first), data_(first.data()) {}

    bool read(std::uint64_t count, std::string& into) override { return take(count, &into); }
    bool skip(std::uint64_t count) override { return take(count, nullptr); }

    // Passes over what is left of the packet (at first, of none): reading goes
    // on with the next one.
    bool next_packet() {
        for (;;) {
            data_ += left_;
            left_ = 0;
            if (closes_) break;
            if (!next_segment(false)) return false;
        }
        return next_segment(true);
    }

private:
    bool take(std::uint64_t count, std::string* into) {
        while (count > 0) {
            if (left_ == 0) {
                if (closes_ || !next_segment(false)) return false;
                continue;
            }
            const auto n = static_cast<std::int64_t>(std::min<std::uint64_t>(count, left_));
            if (into != nullptr) {
                const auto data = data_bytes_.load(data_, n, page_.end());
                if (!data) return false;
                into->append(*data);
            }
            data_ += n;
            left_ -= n;
            count -= static_cast<std::uint64_t>(n);
        }
        return true;
    }

    // Moves to the next segment, on a later page when this one has no more;
    // that page's flag must tell whether the segment starts a packet.
    bool next_segment(bool starts_packet) {
        while (segment_ + 1 == page_.segments) {
            std::optional<Page> next;
            std::int64_t position = page_.end();
            do {
                if (++pages_ > most_header_pages) return false;
                next = read_page(page_headers_, position);
                if (!next) return false;
                position = next->end();
            } while (next->serial != page_.serial);
            page_ = *next;
            segment_ = -1;
            data_ = page_.data();
            if (page_.segments > 0 && ((page_.flags & continued_packet) != 0) == starts_packet) return false;
        }
        ++segment_;
        left_ = page_.lacing[segment_];
        closes_ = left_ < 255;
        return true;
    }

    BoundedBytes data_bytes_;
    BoundedBytes page_headers_;
    Page page_;
    int segment_ = -1;
    std::int64_t data_;      // the file position of the next byte of the packet
    std::int64_t left_ = 0;  // what the segment holds from there
    bool closes_ = true;     // whether the segment is the packet's last
    int pages_ = 1;
};

// The granule position of the stream's last page that lies wholly in `tail`,
// the file's last bytes; -1 (none) when it has none.
std::int64_t last_granule_in(std::string_view tail, std::uint32_t serial) {
    const auto length = static_cast<std::int64_t>(tail.size());
    for (std::int64_t i = length - page_header_size; i >= 0; --i) {
        if (!starts_page(tail.data() + i)) continue;
        const std::string_view page = tail.substr(static_cast<std::size_t>(i));
        if (le32(page, 14) != serial) continue;
        const int segments = static_cast<std::uint8_t>(page[26]);
        std::int64_t end = page_header_size + segments;
        if (end > length - i) continue;
        for (int s = 0; s < segments; ++s) end += static_cast<std::uint8_t>(page[page_header_size + s]);
        if (end > length - i) continue;
        // A page on which no packet ends has no position; an earlier one tells.
        const auto granule = static_cast<std::int64_t>(le64(page, 6));
        if (granule != -1) return granule;
    }
    return -1;
}

// The granule position of the stream's last page, searched for backwards from
// the file's end; -1 when none is found near it.
std::int64_t last_granule(platform::ByteSource& bytes, std::uint32_t serial) {
    // Only what lies in front of the stretch searched already is read, and
    // nothing more.
    BoundedBytes file(bytes, 0);
    const std::int64_t size = file.size();
    std::string tail;
    std::int64_t tail_start = size;
    for (const std::int64_t stretch : {first_tail, longest_tail}) {
        const std::int64_t start = std::max<std::int64_t>(0, size - stretch);
        if (start == tail_start) break;
        const auto stretch_bytes = file.load(start, tail_start - start);
        if (!stretch_bytes) break;
        tail.insert(0, *stretch_bytes);
        tail_start = start;
        const std::int64_t granule = last_granule_in(tail, serial);
        if (granule != -1) return granule;
    }
    return -1;
}

}  // namespace

std::optional<FormatSummary> read_ogg_summary(platform::ByteSource& bytes) {
    BoundedBytes start(bytes);
    const std::optional<Page> first = read_page(start, 0);
    if (!first) return std::nullopt;
    Packets packets(bytes, *first);
    std::string head;
    if (!packets.next_packet() || !packets.read(8, head)) return std::nullopt;

    FormatSummary summary;
    std::uint32_t rate = 0;
    std::int64_t pre_skip = 0;
    std::string_view comment_magic;
    if (head.starts_with("\x01vorbis")) {
        if (!packets.read(vorbis_id_size - 8, head)) return std::nullopt;
        // Version, channels, rate.
        const auto channels = static_cast<std::uint8_t>(head[11]);
        rate = le32(head, 12);
        if (le32(head, 7) != 0 || channels == 0 || rate == 0) return std::nullopt;
        summary.format = "Ogg Vorbis";
        summary.channels = channels;
        summary.samplerate = static_cast<std::int32_t>(
            std::min<std::uint32_t>(rate, std::numeric_limits<std::int32_t>::max()));
        comment_magic = "\x03vorbis";
    } else if (head == "OpusHead") {
        if (!packets.read(opus_head_size - 8, head)) return std::nullopt;
        // Version, channels, pre-skip. A new major version would not be read
        // the same way.
        const auto channels = static_cast<std::uint8_t>(head[9]);
        if ((head[8] & 0xF0) != 0 || channels == 0) return std::nullopt;
        summary.format = "Opus";
        summary.channels = channels;
        pre_skip = le16(head, 10);
        rate = opus_rate;
        summary.samplerate = opus_rate;
        comment_magic = "OpusTags";
    } else {
        return std::nullopt;
    }
    std::string magic;
    if (!packets.next_packet() || !packets.read(comment_magic.size(), magic) || magic != comment_magic ||
        !read_vorbis_comment(packets, summary))
        return std::nullopt;

    const std::int64_t granule = last_granule(bytes, first->serial);
    if (granule > pre_skip) {
        summary.duration = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(granule - pre_skip) / rate,
                                    std::numeric_limits<std::uint32_t>::max()));
    }
    if (summary.duration > 0) {
        const unsigned __int128 bits = static_cast<unsigned __int128>(bytes.size()) * 8;
        summary.bitrate = static_cast<int>(
            std::min<unsigned __int128>(bits / summary.duration / 1000, std::numeric_limits<int>::max()));
    }
    return summary;
}

}  // namespace formats
