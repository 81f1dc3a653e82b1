#pragma once
// Songs damaged as sticks and downloads damage them, made in the test from a
// whole song: cut short, or with a stretch of their audio overwritten.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "temp_dir.h"

namespace testing_support {

// `name` in `folder`: the first `part` of `song`'s bytes.
inline std::filesystem::path cut_song(const TempDir& folder, std::string_view name,
                                      const std::filesystem::path& song, double part = 0.5) {
    const std::string bytes = read_file(song);
    return folder.write(name,
                        std::string_view(bytes).substr(0, static_cast<std::size_t>(bytes.size() * part)));
}

// `name` in `folder`: `song` with `length` bytes from the middle on
// overwritten by a pattern no MPEG frame header starts with.
inline std::filesystem::path garbled_song(const TempDir& folder, std::string_view name,
                                          const std::filesystem::path& song, std::size_t length = 4000) {
    std::string bytes = read_file(song);
    for (std::size_t i = 0; i < length; ++i) bytes[bytes.size() / 2 + i] = static_cast<char>(0x11 * (i % 15));
    return folder.write(name, bytes);
}

}  // namespace testing_support
