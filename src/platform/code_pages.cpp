/*
 * Converts text between code pages and UTF-8 through an iconv descriptor that a Converter owns for
 * a single call, adding a substitute for each refused sequence and resuming after it. to_utf8 adds
 * U+FFFD and skips one byte, while from_utf8 adds the caller's character and skips one UTF-8
 * sequence. A hand-written validator checks UTF-8 strictly, and utf16_to_utf8 joins surrogate
 * pairs before encoding.
 */
#include "platform/code_pages.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

class Converter {
public:
    // iconv_open signals failure with (iconv_t)-1, not null, so that is the value compared.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::invalid_argument(std::string("unknown encoding: ") + from + " -> " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; on a sequence iconv refuses, `on_bad` appends a
    // substitute, one input byte is skipped (or one character for
    // unrepresentable input) and the conversion goes on.
    template <typename OnBad, typename SkipLength>
    std::string run(std::string_view in, OnBad on_bad, SkipLength skip_length) {
        std::string out;
        out.reserve(in.size() + in.size() / 2);
        char buffer[4096];
        char* src = const_cast<char*>(in.data());
        std::size_t src_left = in.size();
        while (src_left > 0) {
            char* dst = buffer;
            std::size_t dst_left = sizeof buffer;
            // iconv moves src and dst past what it converted, so each turn appends the buffer's
            // filled part; E2BIG only means the 4096-byte buffer filled, and the loop goes on.
            const std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
            // EILSEQ or EINVAL (a sequence cut off at the end).
            on_bad(out);
            // Clamping keeps a measured length that reaches past the input from moving src beyond
            // its end.
            const std::size_t skip = std::min(src_left, skip_length(std::string_view(src, src_left)));
            src += skip;
            src_left -= skip;
            // Resets the descriptor's shift state so a stateful encoding starts clean after the
            // skipped bytes.
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t utf8_sequence_length(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s.front());
    // The length comes from the lead byte (0xC3 gives 2, 0xE2 gives 3) and is cut at the first
    // byte that is not a continuation, so a broken sequence skips only its well-formed prefix.
    std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t i = 1; i < n; ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
    }
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t n;
        unsigned min;
        unsigned code;
        if (c < 0x80) { ++i; continue; }
        // n counts continuation bytes and min is the smallest code point that length may carry, so
        // overlong forms fail below; 0xC0, 0xC1 and 0xF5 up are refused outright.
        if (c >= 0xC2 && c <= 0xDF) { n = 1; min = 0x80; code = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; min = 0x800; code = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; min = 0x10000; code = c & 0x07; }
        else return false;
        if (i + n >= bytes.size()) return false;  // sequence cut off
        for (std::size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        // E2 82 AC decodes to 0x20AC and passes; ED A0 80 decodes to 0xD800, a surrogate, and
        // fails.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::string to_utf8(std::string_view bytes, const char* encoding) {
    Converter converter("UTF-8", encoding);
    return converter.run(
        bytes, [](std::string& out) { out += "\xEF\xBF\xBD"; },
        [](std::string_view) { return std::size_t{1}; });
}

std::string from_utf8(std::string_view utf8, const char* encoding, char replacement) {
    Converter converter(encoding, "UTF-8");
    return converter.run(
        utf8, [replacement](std::string& out) { out += replacement; }, utf8_sequence_length);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string utf16_to_utf8(std::u16string_view text, std::string_view unpaired) {
    auto is_high = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto is_low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (is_high(unit) && i + 1 < text.size() && is_low(text[i + 1])) {
            // Pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            append_utf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (is_high(unit) || is_low(unit)) {
            out += unpaired;
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

}  // namespace platform
