/*
 * Makes MP3 files for tests with the lame program found on PATH. tone_wav builds a complete WAV
 * file in memory; encode_mp3 writes it beside the target, runs lame on it with the caller's
 * options in that folder, then deletes it. find_on_path is the PATH search that lame_program
 * relies on.
 */
#include "lame_encoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "program_run.h"

namespace testing_support {
namespace {

// Lowest byte first, higher bytes dropped: little_endian(0x1234, 2) gives 0x34 then 0x12.
std::string little_endian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
    return out;
}

}  // namespace

std::filesystem::path find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path == nullptr ? "" : path;
    while (!folders.empty()) {
        // With no colon left, npos is clamped to the size, so the rest of PATH is the last folder.
        const std::size_t colon = std::min(folders.find(':'), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(0, colon)) / name;
        // The first executable match in PATH order wins.
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // The clamp keeps remove_prefix in range after the last folder.
        folders.remove_prefix(std::min(colon + 1, folders.size()));
    }
    return {};
}

std::string tone_wav(int seconds, std::uint32_t rate) {
    const std::uint32_t frames = rate * static_cast<std::uint32_t>(seconds);
    std::string pcm;
    // Four bytes per frame: two channels of 16 bits.
    pcm.reserve(frames * 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A sawtooth from -10000 to 9900 whose period shrinks as i grows: 200 samples below frame
        // 20000, 100 samples up to frame 39999.
        const auto sample = static_cast<std::int16_t>(((i * (1 + i / 20000)) % 200) * 100 - 10000);
        pcm += little_endian(static_cast<std::uint16_t>(sample), 2) +
               little_endian(static_cast<std::uint16_t>(sample), 2);
    }
    // The RIFF size counts the 36 header bytes after it plus the data; the fmt chunk says PCM, 2
    // channels, rate*4 bytes a second, 4-byte frames, 16 bits.
    return "RIFF" + little_endian(36 + static_cast<std::uint32_t>(pcm.size()), 4) + "WAVEfmt " +
           little_endian(16, 4) + little_endian(1, 2) + little_endian(2, 2) + little_endian(rate, 4) +
           little_endian(rate * 4, 4) + little_endian(4, 2) + little_endian(16, 2) + "data" +
           little_endian(static_cast<std::uint32_t>(pcm.size()), 4) + pcm;
}

std::filesystem::path lame_program() {
    return find_on_path("lame");
}

std::filesystem::path encode_mp3(const std::filesystem::path& folder, const std::string& name, int seconds,
                                 std::vector<std::string> options, std::uint32_t rate) {
    std::filesystem::create_directories(folder);
    const auto wav = folder / (name + ".tone.wav");
    {
        std::ofstream out(wav, std::ios::binary);
        const std::string bytes = tone_wav(seconds, rate);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    options.insert(options.begin(), "--quiet");
    options.push_back(wav.string());
    // The output name is relative, so it lands in `folder`, the working folder of the run.
    options.push_back(name);
    EXPECT_EQ(run_program(lame_program(), options, folder).exit_code, 0) << name;
    // The WAV is removed whether lame succeeded or not.
    std::filesystem::remove(wav);
    return folder / name;
}

}  // namespace testing_support
