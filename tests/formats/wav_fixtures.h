#pragma once
// WAV files built chunk by chunk, for the tests of the WAV summary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "summary_fixtures.h"

namespace wav_fixtures {

using summary_fixtures::le16;
using summary_fixtures::le32;

// A chunk padded to an even size; `size` claims another than the body's.
inline std::string chunk(std::string_view id, std::string_view body, std::optional<std::uint32_t> size = {}) {
    std::string out =
        std::string(id) + le32(size.value_or(static_cast<std::uint32_t>(body.size()))) + std::string(body);
    if (body.size() % 2 != 0) out += '\0';
    return out;
}

// The "fmt " chunk of PCM audio.
inline std::string format(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    const auto frame = static_cast<std::uint16_t>(channels * bits / 8);
    return chunk("fmt ",
                 le16(1) + le16(channels) + le32(rate) + le32(rate * frame) + le16(frame) + le16(bits));
}

inline std::string info(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string body = "INFO";
    for (const auto& [id, text] : items) body += chunk(id, text);
    return chunk("LIST", body);
}

inline std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

}  // namespace wav_fixtures
