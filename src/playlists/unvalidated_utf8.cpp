#include "playlists/unvalidated_utf8.h"

#include <cstdint>

#include "platform/code_pages.h"

namespace playlists {
namespace {

// What the accumulated bytes of a sequence overshoot the code point by, per
// number of trail bytes.
constexpr std::uint32_t sequence_offsets[6] = {0x00000000, 0x00003080, 0x000E2080,
                                               0x03C82080, 0xFA082080, 0x82082080};

std::size_t trail_bytes(unsigned char lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

}  // namespace

std::u16string decode_utf8_unvalidated(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t extra = trail_bytes(static_cast<unsigned char>(bytes[i]));
        if (extra >= bytes.size() - i) break;
        // Unsigned arithmetic: the sums of long sequences wrap, as the
        // conversion this follows does.
        std::uint32_t cp = 0;
        for (std::size_t k = 0; k <= extra; ++k) {
            cp += static_cast<unsigned char>(bytes[i + k]);
            if (k < extra) cp <<= 6;
        }
        cp -= sequence_offsets[extra];
        i += extra + 1;
        if (cp <= 0xFFFF) {
            out += static_cast<char16_t>(cp);
        } else if (cp > 0x7FFFFFFF) {
            out += u'\uFFFD';
        } else {
            const std::uint32_t above = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (above >> 10));
            out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view text) { return platform::utf16_to_utf8(text, "?"); }

}  // namespace playlists
