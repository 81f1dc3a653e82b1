#pragma once
// What a device plays, and how a copy is made of a song it does not: car
// stereos and old players play MP3 (some WMA) and skip a FLAC, Opus or M4A
// file in silence, so such a song is converted to MP3 as it is copied.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tags/device_copy.h"

namespace devices {

// The audio formats a profile names, as bits of a set.
enum class AudioFormat : std::uint16_t {
    Mp3 = 1,
    Wma = 2,
    Aac = 4,
    Flac = 8,
    Vorbis = 16,
    Opus = 32,
    Wav = 64,
    Alac = 128,  // lossless M4A, which a device that plays AAC may still skip
};

class PlayedFormats {
public:
    static PlayedFormats any() { return PlayedFormats(every); }
    PlayedFormats() = default;

    PlayedFormats& add(AudioFormat format) {
        bits_ |= static_cast<std::uint16_t>(format);
        return *this;
    }
    bool plays(AudioFormat format) const { return (bits_ & static_cast<std::uint16_t>(format)) != 0; }
    bool plays_any() const { return bits_ == every; }

    bool operator==(const PlayedFormats&) const = default;

private:
    // "any" is more than every format named: a profile naming them all still
    // reads back as the list it wrote.
    static constexpr std::uint16_t every = 0xffff;
    explicit PlayedFormats(std::uint16_t bits) : bits_(bits) {}
    std::uint16_t bits_ = 0;
};

// "any", or the formats' words ("mp3, wma") in the order of AudioFormat.
std::string played_formats_text(PlayedFormats formats);
// The same words, separated by commas (spaces around them allowed); nothing
// for an unknown word or an empty list.
std::optional<PlayedFormats> read_played_formats(std::string_view text);

// LAME's settings for a converted copy: a variable bit rate of quality V0
// (best) to V9, or a constant bit rate.
struct Mp3Quality {
    bool variable = true;
    int level = 2;        // V0 to V9, with a variable bit rate
    int kbit_per_s = 0;  // with a constant one

    bool operator==(const Mp3Quality&) const = default;
};

std::string quality_text(const Mp3Quality& quality);  // "V2", "CBR192"
// "V0" to "V9", "CBR128", "CBR160", "CBR192", "CBR224", "CBR256", "CBR320" (any letter case).
std::optional<Mp3Quality> read_quality(std::string_view text);
// The bit rate a copy of this quality has on average (LAME's figures for its
// VBR levels), for the room it will take before it is made.
int expected_kbit_per_s(const Mp3Quality& quality);

struct Conversion {
    Mp3Quality quality;
    tags::CopyTags tags;  // the form of the copy's tags and pictures

    bool operator==(const Conversion&) const = default;
};

}  // namespace devices
