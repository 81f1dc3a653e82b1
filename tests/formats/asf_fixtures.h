/*
 * Builds ASF byte strings for the summary tests, each helper returning a piece that the next one
 * wraps: guid() gives a GUID's 16 stored bytes, object() puts a GUID and a 64-bit size before a
 * body, and header() wraps the finished objects in the header object. Counts and lengths are
 * written as given rather than counted, so tests can also build headers whose counts or sizes do
 * not match what follows.
 */
#pragma once
// ASF (WMA) files built object by object, for the tests of the ASF summary:
// the header objects a music file holds, with sizes that fit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "summary_fixtures.h"

namespace asf_fixtures {

using summary_fixtures::le16;
using summary_fixtures::le32;
using summary_fixtures::le64;
using summary_fixtures::zeros;

// The first three fields little-endian, as ASF stores GUIDs.
inline std::string guid(std::string_view text) {
    // Each byte comes from one hex pair of the text: offsets 6, 4, 2, 0 reverse the first field,
    // 11, 9 and 16, 14 reverse the next two, and the rest take the last eight pairs in order,
    // stepping over the dashes.
    std::string out;
    for (const std::size_t i : {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34})
        out += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    return out;
}

inline std::string object(std::string_view id, std::string_view body) {
    // 24 counts the 16-byte GUID and the 8-byte size, so a 16-byte body gives an object of 40.
    return guid(id) + le64(24 + body.size()) + std::string(body);
}

inline std::string header(std::string_view objects, std::uint32_t count) {
    // 30 is the GUID, the 64-bit size, the 32-bit count and the two bytes after it; count is
    // written as given, not counted from objects.
    return guid("75B22630-668E-11CF-A6D9-00AA0062CE6C") + le64(30 + objects.size()) + le32(count) +
           "\x01\x02" + std::string(objects);
}

// A data object header and packets, never read.
inline std::string data_object(std::size_t size) {
    // size includes the 24-byte object header, so it must be at least 24.
    return object("75B22636-668E-11CF-A6D9-00AA0062CE6C", std::string(size - 24, '\x5A'));
}

// Play duration in 100 ns, preroll in ms.
inline std::string file_properties(std::uint64_t play_duration, std::uint64_t preroll) {
    // The tests expect the play duration less the preroll: 10,000,000 × 100 ns is 1 s, and 1 s
    // less 3000 ms gives a duration of 0.
    return object("8CABDCA1-A947-11CF-8EE4-00C00C205365",
                  zeros(16) + le64(0) + zeros(16) + le64(play_duration) + le64(play_duration) +
                      le64(preroll) + le32(2) + le32(3200) + le32(3200) + le32(128000));
}

inline constexpr std::string_view audio_media = "F8699E40-5B4D-11CF-A8FD-00805F5C442B";
inline constexpr std::string_view video_media = "BC19EFC0-5B4D-11CF-A8FD-00805F5C442B";

// The stream's type-specific data: for audio a WAVEFORMATEX.
inline std::string stream_properties(std::string_view type, std::string_view format) {
    return object("B7DC0791-A9B7-11CF-8EE6-00C00C205365", guid(type) + zeros(16) + le64(0) +
                                                              le32(format.size()) + le32(0) + le16(1) +
                                                              le32(0) + std::string(format));
}

inline std::string wma_format(int channels, std::uint32_t rate, std::uint32_t bytes_per_second) {
    return le16(0x161) + le16(channels) + le32(rate) + le32(bytes_per_second) + le16(2973) + le16(16) +
           le16(10) + zeros(10);
}

inline std::string audio_stream(std::uint32_t bytes_per_second = 16000) {
    return stream_properties(audio_media, wma_format(2, 44100, bytes_per_second));
}

// UTF-16LE with the terminating zero.
inline std::string utf16(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out += le16(c);
    return out + le16(0);
}

inline std::string content_description(std::u16string_view title, std::u16string_view author,
                                       std::u16string_view description) {
    // Five texts in a fixed order, the third always "(c)" and the fifth always empty; all five
    // byte lengths come first, then the texts in the same order.
    const std::string texts[] = {utf16(title), utf16(author), utf16(u"(c)"), utf16(description), utf16(u"")};
    std::string lengths, strings;
    for (const std::string& text : texts) {
        lengths += le16(text.size());
        strings += text;
    }
    return object("75B22633-668E-11CF-A6D9-00AA0062CE6C", lengths + strings);
}

inline std::string descriptor(std::u16string_view name, std::uint32_t type, std::string_view value) {
    return le16(utf16(name).size()) + utf16(name) + le16(type) + le16(value.size()) + std::string(value);
}

inline std::string text_descriptor(std::u16string_view name, std::u16string_view value) {
    return descriptor(name, 0, utf16(value));
}

inline std::string extended_description(std::uint32_t count, std::string_view descriptors) {
    // count is written apart from descriptors, so a test can claim more descriptors than the body
    // holds.
    return object("D2D0A440-E307-11D2-97F0-00A0C95EA850", le16(count) + std::string(descriptors));
}

inline std::string all_descriptors() {
    return extended_description(
        4, text_descriptor(u"WM/AlbumTitle", u"Album") + text_descriptor(u"WM/Year", u"2019") +
               text_descriptor(u"WM/Genre", u"Jazz") + descriptor(u"IsVBR", 2, le32(0)));
}

}  // namespace asf_fixtures
