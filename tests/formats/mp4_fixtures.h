/*
 * Builds MP4 files as strings of nested boxes: box prefixes a body with its big-endian 32-bit size
 * and type, full_box adds version and flags, and the larger helpers nest these into the movie,
 * track, sample-table and tag trees. Each size is computed from the body passed, so tests can
 * splice or concatenate pieces and the enclosing boxes still match their contents. The defaults
 * agree with one another: a 10-second movie and a 44.1 kHz stereo AAC track of the same length
 * with a 128 kbit/s average.
 */
#pragma once
// MP4 files built box by box, for the tests and the benchmark of the MP4
// summary: the boxes a music file's header holds, with sizes that fit.

#include <cstdint>
#include <string>
#include <string_view>

#include "summary_fixtures.h"

namespace mp4_fixtures {

using summary_fixtures::be16;
using summary_fixtures::be32;
using summary_fixtures::be64;
using summary_fixtures::zeros;

inline std::string box(std::string_view type, std::string_view body) {
    return be32(static_cast<std::uint32_t>(8 + body.size())) + std::string(type) + std::string(body);
}

// A size field of 1 marks the 64-bit size after the type, making a 16-byte header;
// large_box("mdat", zeros(160'000 - 16)) comes to 160,000 bytes.
inline std::string large_box(std::string_view type, std::string_view body) {
    return be32(1) + std::string(type) + be64(16 + body.size()) + std::string(body);
}

// Version and flags before the body.
inline std::string full_box(std::string_view type, std::string_view body, std::uint32_t version = 0) {
    // The version goes in the top byte with the flags left zero, so version 1 writes 01 00 00 00.
    return box(type, be32(version << 24) + std::string(body));
}

// Creation and modification times, timescale and duration; version 1 with
// 64-bit times.
inline std::string timing(std::uint32_t timescale, std::uint64_t duration, std::uint32_t version) {
    // Version 1 holds two 64-bit times (16 bytes) and a 64-bit duration; version 0 uses 32-bit
    // fields, and the cast keeps only the low 32 bits of a longer duration.
    if (version == 1) return zeros(16) + be32(timescale) + be64(duration);
    return zeros(8) + be32(timescale) + be32(static_cast<std::uint32_t>(duration));
}

inline std::string mvhd(std::uint32_t timescale, std::uint64_t duration) {
    // The 80 zero bytes fill the rest of the movie header after the duration.
    return full_box("mvhd", timing(timescale, duration, 0) + zeros(80));
}

inline std::string mdhd(std::uint32_t timescale, std::uint64_t duration, std::uint32_t version = 0) {
    return full_box("mdhd", timing(timescale, duration, version) + zeros(4), version);
}

inline std::string hdlr(std::string_view handler) {
    return full_box("hdlr", zeros(4) + std::string(handler) + zeros(12) + "name" + '\0');
}

// An expandable descriptor length in its four-byte form, as encoders write it.
inline std::string descriptor(char tag, std::string_view contents) {
    // Only the last of the four length bytes carries a value, seven bits of it, so contents must
    // stay under 128 bytes.
    return tag + std::string("\x80\x80\x80") + static_cast<char>(contents.size()) + std::string(contents);
}

inline std::string esds(std::uint32_t average_bitrate) {
    // be32(average_bitrate) is the average bitrate, the figure the summary falls back on when the
    // file has no media box.
    const std::string decoder_config =
        std::string("\x40\x15") + zeros(3) + be32(320000) + be32(average_bitrate) + descriptor(5, "\x12\x10");
    return full_box("esds",
                    descriptor(3, be16(1) + '\0' + descriptor(4, decoder_config) + descriptor(6, "\x02")));
}

// The sound sample entry of version 0: rate in 16.16 fixed point.
inline std::string sound_entry(std::string_view type, int channels, std::uint32_t rate, std::string_view boxes) {
    // The shift keeps only the low 16 bits of the rate as the integer part, so 44,100 fits while
    // 96,000 would not.
    return box(type, zeros(6) + be16(1) + zeros(8) + be16(channels) + be16(16) + zeros(4) + be32(rate << 16) +
                         std::string(boxes));
}

inline std::string aac_entry(int channels, std::uint32_t rate, std::uint32_t average_bitrate = 128000) {
    return sound_entry("mp4a", channels, rate, esds(average_bitrate));
}

// The entry's 16 bits cannot hold 96 kHz; the configuration holds the rate.
inline std::string alac_entry(int channels, std::uint32_t rate) {
    const std::string config = be32(4096) + '\0' + '\x18' + "\x28\x0a\x0e" + static_cast<char>(channels) +
                               be16(255) + be32(0) + be32(0) + be32(rate);
    // The entry's own rate is 0, so a summary reporting 96,000 must have read the nested
    // configuration.
    return sound_entry("alac", channels, 0, full_box("alac", config));
}

inline std::string track(std::string_view handler, std::string_view media_header, std::string_view entry) {
    // The stts and stsz tables hold no entries, leaving no sample sizes to derive a bitrate from.
    const std::string table = full_box("stsd", be32(1) + std::string(entry)) + full_box("stts", be32(0)) +
                              full_box("stsz", be32(0) + be32(0));
    return box("trak", full_box("tkhd", zeros(80)) +
                           box("mdia", std::string(media_header) + hdlr(handler) +
                                           box("minf", full_box("smhd", zeros(4)) + box("stbl", table))));
}

inline std::string aac_track(std::uint32_t timescale = 44100, std::uint64_t duration = 441000) {
    // 441,000 samples at 44,100 Hz are 10 s, matching movie's 10,000 units at a timescale of
    // 1,000.
    return track("soun", mdhd(timescale, duration), aac_entry(2, 44100));
}

inline std::string data_box(std::string_view value, std::uint32_t kind = 1) {
    // Kind 1 marks UTF-8 text; the tests pass 0 for a binary genre number and 13 for a JPEG cover.
    // A zero locale precedes the value.
    return box("data", be32(kind) + be32(0) + std::string(value));
}

// "\xA9" + name: the item types of text tags.
inline std::string item(std::string_view name, std::string_view data_boxes) {
    return box("\xA9" + std::string(name), data_boxes);
}

inline std::string tag_items(std::string_view items) {
    // The 16-byte free box after the item list means a reader must stop at the end of ilst, not of
    // meta.
    return box("udta", full_box("meta", hdlr("mdir") + box("ilst", items) + box("free", zeros(16))));
}

inline std::string all_tags() {
    return tag_items(item("nam", data_box("Title")) + item("ART", data_box("Artist")) +
                     item("alb", data_box("Album")) + item("day", data_box("2019")) +
                     item("gen", data_box("Jazz")) + item("cmt", data_box("Comment")));
}

inline std::string movie(std::string_view tracks, std::string_view tags) {
    return box("moov", mvhd(1000, 10000) + std::string(tracks) + std::string(tags));
}

}  // namespace mp4_fixtures
