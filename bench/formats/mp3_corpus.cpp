/*
 * Builds MP3 test files from two synthetic WAV signals, at 44 100 and 22 050 Hz, which the
 * external lame command encodes into five audio streams once per call. Each file then joins one
 * stream with an ID3v2.3 or ID3v2.4 tag, an optional cover and padding, optional garbage before
 * the audio and, for odd indexes, an ID3v1 tag. Each choice is keyed on the index by a different
 * modulus, so the mixes vary from file to file.
 */
#include "mp3_corpus.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bench {
namespace {

// Writes the lowest byte first, `bytes` bytes in all; e.g. 0x1234 with 2 gives 0x34, 0x12, and
// higher bytes are dropped.
std::string little_endian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

std::string big_endian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Uses the same 7-bit split as ID3v2.4 sizes, so 300 becomes 0, 0, 2, 44.
std::string syncsafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

// `seconds` of 16-bit stereo PCM at `rate`: two drifting tones with a little
// noise, so the encoder's variable bitrate really varies.
std::string wav(int seconds, std::uint32_t rate) {
    // One frame is a 16-bit left and a 16-bit right sample, 4 bytes; 20 s at 44 100 Hz is 882 000
    // frames, or 3 528 000 bytes.
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(seconds);
    std::string pcm;
    pcm.reserve(frames * 4);
    std::uint32_t noise = 12345;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A linear congruential step; its top ten bits (>> 22, 0 to 1023) add noise to the left
        // channel only.
        noise = noise * 1103515245 + 12345;
        const double left = 6000 * std::sin(2 * M_PI * (220 + 40 * t) * t) + static_cast<double>(noise >> 22);
        const double right = 5000 * std::sin(2 * M_PI * (330 + 15 * t) * t);
        // Going through int16_t keeps the two's-complement bits of negative samples.
        pcm += little_endian(static_cast<std::uint16_t>(static_cast<std::int16_t>(left)), 2);
        pcm += little_endian(static_cast<std::uint16_t>(static_cast<std::int16_t>(right)), 2);
    }
    // The RIFF size counts the 36 header bytes after it plus the data; the fmt chunk gives PCM,
    // two channels, the rate, rate * 4 bytes a second, 4-byte frames and 16 bits.
    return "RIFF" + little_endian(36 + static_cast<std::uint32_t>(pcm.size()), 4) + "WAVEfmt " +
           little_endian(16, 4) + little_endian(1, 2) + little_endian(2, 2) + little_endian(rate, 4) +
           little_endian(rate * 4, 4) + little_endian(4, 2) + little_endian(16, 2) + "data" +
           little_endian(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
}

std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Writes the WAV, runs lame through the shell with both paths in single quotes, reads the MP3 back
// and deletes both files; a nonzero exit throws before that cleanup, so the WAV stays in `folder`.
std::string encode(const std::filesystem::path& folder, const std::string& name, const std::string& wav_bytes,
                   const std::string& options) {
    const auto wav_file = folder / (name + ".wav");
    const auto mp3_file = folder / (name + ".mp3");
    write_all(wav_file, wav_bytes);
    const std::string command =
        "lame --quiet " + options + " '" + wav_file.string() + "' '" + mp3_file.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("lame failed: " + command);
    std::string audio = read_all(mp3_file);
    std::filesystem::remove(wav_file);
    std::filesystem::remove(mp3_file);
    return audio;
}

// ID3v2 frames: version 3 counts sizes in plain bytes, version 4 in 7-bit groups.
std::string frame(int version, const std::string& id, const std::string& body) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return id + (version == 4 ? syncsafe(size) : big_endian(size)) + std::string(2, '\0') + body;
}

std::string text_frame(int version, const std::string& id, const std::string& text) {
    return frame(version, id, '\0' + text);
}

// The header size counts frames plus padding but not the 10-byte header. Ten consecutive indexes
// share an album (index / 10).
std::string id3v2_tag(int version, int index, std::size_t picture_size, std::size_t padding) {
    const std::string n = std::to_string(index);
    std::string frames =
        text_frame(version, "TIT2", "Title " + n) + text_frame(version, "TPE1", "Artist " + n) +
        text_frame(version, "TALB", "Album " + std::to_string(index / 10)) +
        text_frame(version, version == 4 ? "TDRC" : "TYER", "2004") + text_frame(version, "TCON", "(17)") +
        text_frame(version, "TRCK", n) + frame(version, "COMM", std::string("\0eng\0", 5) + "Comment " + n);
    if (picture_size > 0) {
        std::string picture = "\xFF\xD8\xFF\xE0";
        picture.resize(picture_size, '\x5A');
        frames += frame(version, "APIC", std::string("\0image/jpeg\0\x03\0", 14) + picture);
    }
    const auto size = static_cast<std::uint32_t>(frames.size() + padding);
    return "ID3" + std::string(1, static_cast<char>(version)) + std::string(2, '\0') + syncsafe(size) +
           frames + std::string(padding, '\0');
}

// Follows the 128-byte ID3v1.1 layout: title at 3, artist at 33, year at 93; byte 125 stays zero
// so that byte 126 holds the track, 1 to 20.
std::string id3v1_tag(int index) {
    std::string block(128, '\0');
    block.replace(0, 3, "TAG");
    const std::string title = "Title " + std::to_string(index);
    block.replace(3, title.size(), title);
    block.replace(33, 6, "Artist");
    block.replace(93, 4, "2004");
    block[126] = static_cast<char>(index % 20 + 1);
    block[127] = 13;
    return block;
}

}  // namespace

std::vector<std::string> build_mp3_corpus(const std::filesystem::path& folder, int count, int seconds) {
    std::filesystem::create_directories(folder);
    // Both signals and all five encodings are made once, and every file reuses one of them.
    const std::string cd_quality = wav(seconds, 44100);
    const std::string low_rate = wav(seconds, 22050);
    const std::vector<std::string> audio{
        encode(folder, "cbr128", cd_quality, "-b 128"),  encode(folder, "cbr320", cd_quality, "-b 320"),
        encode(folder, "vbr2", cd_quality, "-V 2"),      encode(folder, "vbr5", cd_quality, "-V 5"),
        encode(folder, "mpeg2", low_rate, "-b 64 -m m"),
    };
    const std::size_t picture_sizes[] = {0, 20'000, 120'000};
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        // For example, i = 7 gives version 4, a 20 000-byte picture (7 % 3 = 1), 2048 bytes of
        // padding, the garbage run, the vbr2 stream (7 % 5 = 2) and an ID3v1 tag. Version 4 and
        // the ID3v1 tag both follow odd i, so they always come together.
        std::string bytes = id3v2_tag(i % 2 == 0 ? 3 : 4, i, picture_sizes[i % 3], i % 4 == 0 ? 0 : 2048);
        if (i % 7 == 0) bytes += std::string(1500, '\x11');  // garbage before the first frame
        bytes += audio[static_cast<std::size_t>(i) % audio.size()];
        if (i % 2 == 1) bytes += id3v1_tag(i);
        const auto file = folder / ("track" + std::to_string(i) + ".mp3");
        write_all(file, bytes);
        files.push_back(file.string());
    }
    return files;
}

}  // namespace bench
