#pragma once
// MP3 files made by the `lame` encoder, as the users' own files are made.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A program on PATH; empty when there is none.
std::filesystem::path find_on_path(const std::string& name);

// `seconds` of a stereo 16-bit WAV at `rate` Hz: a rising tone, so the
// encoder has something to code.
std::string tone_wav(int seconds, std::uint32_t rate = 44100);

// The encoder; empty when it is not installed (tests skip then).
std::filesystem::path lame_program();

// Encodes `seconds` of the tone at `rate` into `folder`/`name` with lame and
// its `options` (tag options included); returns the file's path. Fails the
// test when the encoder fails.
std::filesystem::path encode_mp3(const std::filesystem::path& folder, const std::string& name, int seconds,
                                 std::vector<std::string> options, std::uint32_t rate = 44100);

}  // namespace testing_support
