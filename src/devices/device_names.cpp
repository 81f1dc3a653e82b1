#include "devices/device_names.h"

#include <algorithm>
#include <array>

#include "devices/ascii_names.h"
#include "platform/code_pages.h"

namespace devices {
namespace {

// The longest name the target holds, in UTF-16 code units.
constexpr std::size_t most_units = 255;
// A part after the last dot longer than this (dot included) is no file type
// worth keeping whole: the name is cut like one without an extension.
constexpr std::size_t longest_extension = 16;

bool is_refused(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::string_view("\"*:<>?\\|").find(c) != std::string_view::npos;
}

// Windows drops them on the way in, so a name ending in one cannot be opened.
void drop_trailing_dots_and_spaces(std::string& name) {
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
}

// Bytes of the character starting at `i`: a whole UTF-8 sequence, or the one
// byte when no valid sequence starts there.
std::size_t character_length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return n > 1 && platform::is_valid_utf8(text.substr(i, n)) ? n : 1;
}

// A four-byte character lies outside the basic plane and takes a surrogate pair.
std::size_t utf16_units(std::size_t character_bytes) {
    return character_bytes == 4 ? 2 : 1;
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = character_length(text, i);
        units += utf16_units(n);
        i += n;
    }
    return units;
}

namespace {

// The longest start of `text` within `units` UTF-16 units that ends between characters.
std::string_view head_within(std::string_view text, std::size_t units) {
    std::size_t end = 0;
    std::size_t used = 0;
    while (end < text.size()) {
        const std::size_t n = character_length(text, end);
        if (used + utf16_units(n) > units) break;
        used += utf16_units(n);
        end += n;
    }
    return text.substr(0, end);
}

}  // namespace

std::string name_within(std::string_view name, std::size_t units) {
    if (utf16_length(name) <= units) return std::string(name);
    const std::size_t dot = name.rfind('.');
    const bool keeps_extension =
        dot != std::string_view::npos && dot > 0 && name.size() - dot <= longest_extension;
    const std::string_view extension = keeps_extension ? name.substr(dot) : std::string_view();
    const std::size_t extension_units = utf16_length(extension);
    // A limit shorter than the extension cuts the whole name.
    if (extension_units >= units) return std::string(head_within(name, units));
    std::string cut(head_within(name.substr(0, name.size() - extension.size()), units - extension_units));
    drop_trailing_dots_and_spaces(cut);
    return cut.append(extension);
}

std::string numbered_within(std::string_view name, int n, std::size_t units) {
    const std::string number = " (" + std::to_string(n) + ")";
    const std::size_t dot = name.rfind('.');
    const std::size_t stem_end = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    std::string numbered =
        std::string(name.substr(0, stem_end)) + number + std::string(name.substr(stem_end));
    if (units == 0 || utf16_length(numbered) <= units) return numbered;
    // The number must survive: the stem gives way, keeping a short extension
    // and at least one character of its own.
    const bool keeps_extension = stem_end < name.size() && name.size() - stem_end <= longest_extension;
    const std::string_view extension = keeps_extension ? name.substr(stem_end) : std::string_view();
    const std::size_t taken = number.size() + utf16_length(extension);
    if (units > taken) {
        std::string stem(head_within(name.substr(0, name.size() - extension.size()), units - taken));
        drop_trailing_dots_and_spaces(stem);
        if (!stem.empty()) return stem + number + std::string(extension);
    }
    // A limit too short for both keeps only the number.
    std::string bare = std::to_string(n);
    if (utf16_length(bare) + utf16_length(extension) <= units) bare += extension;
    return bare;
}

namespace {

// Windows opens the device, not the file, for these stems with any extension.
bool has_reserved_stem(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    if (stem.size() != 3 && stem.size() != 4) return false;
    std::string lower(stem);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower.size() == 4) {
        const std::string_view port = std::string_view(lower).substr(0, 3);
        return (port == "com" || port == "lpt") && lower[3] >= '1' && lower[3] <= '9';
    }
    constexpr std::array<std::string_view, 4> devices = {"con", "prn", "aux", "nul"};
    for (const std::string_view device : devices) {
        if (lower == device) return true;
    }
    return false;
}

// Latin Extended-A pairs an upper-case letter with the next code point, the
// upper one even in most runs and odd in two.
char32_t lower_latin_extended_a(char32_t c) {
    if (c == 0x178) return 0xFF;  // Ÿ pairs with ÿ in Latin-1
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;  // no simple partner
    const bool upper_is_odd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    return (c % 2 == 1) == upper_is_odd ? c + 1 : c;
}

char32_t lower_letter(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // × is no letter
    if (c >= 0x100 && c <= 0x17F) return lower_latin_extended_a(c);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c == 0x3C2) return 0x3C3;  // final sigma has the same capital as σ
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    return c;
}

}  // namespace

std::string device_name(std::string_view component, std::size_t units) {
    std::string name(component);
    for (char& c : name) {
        if (is_refused(c)) c = '_';
    }
    const std::size_t most = std::min(units, most_units);
    const auto within = [most](std::string text) {
        text = name_within(text, most);
        drop_trailing_dots_and_spaces(text);  // also where the cut left them
        return text;
    };
    name = within(std::move(name));
    if (has_reserved_stem(name)) {
        // "con.mp3" becomes "con_.mp3"; where the cut takes the "_" again, "co_.mp3".
        const std::size_t stem_end = std::min(name.find('.'), name.size());
        std::string longer = name;
        longer.insert(stem_end, 1, '_');
        longer = within(std::move(longer));
        if (has_reserved_stem(longer)) {
            longer = name;
            longer[stem_end - 1] = '_';
        }
        name = std::move(longer);
    }
    return name.empty() ? "_" : name;
}

TargetName target_name(std::string_view component, const TargetRules& rules) {
    TargetName made{rules.ascii_names ? ascii_name(component) : std::string(component)};
    made.in_ascii = made.name != component;
    if (rules.device_names) {
        std::string safe = device_name(made.name);
        made.made_safe = safe != made.name;
        made.name = std::move(safe);
    }
    if (rules.max_name_length > 0) {
        // On a device the cut may end in a dot or space, or leave a reserved stem.
        std::string cut = rules.device_names ? device_name(made.name, rules.max_name_length)
                                             : name_within(made.name, rules.max_name_length);
        made.shortened = cut != made.name;
        made.name = std::move(cut);
    }
    if (made.name.empty()) made.name = "_";
    return made;
}

std::string TargetName::why(std::size_t max_name_length) const {
    std::string why;
    const auto add = [&why](std::string_view reason) {
        if (!why.empty()) why += ", ";
        why += reason;
    };
    if (in_ascii) add("name in ASCII");
    if (made_safe) add("name safe for the device");
    if (shortened) add("name shortened to " + std::to_string(max_name_length) + " characters");
    return why;
}

std::string device_name_key(std::string_view name) {
    // Every letter folded here and its lower case are two-byte sequences, so
    // the key is the name folded in place.
    std::string key(name);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto lead = static_cast<unsigned char>(key[i]);
        if (lead >= 'A' && lead <= 'Z') {
            key[i] = static_cast<char>(lead - 'A' + 'a');
            continue;
        }
        // A trail byte or a longer sequence never holds a byte from C2 to DF,
        // so a two-byte sequence found here is a character of its own.
        if (lead < 0xC2 || lead > 0xDF || i + 1 == key.size()) continue;
        const auto trail = static_cast<unsigned char>(key[i + 1]);
        if ((trail & 0xC0) != 0x80) continue;
        const char32_t lower = lower_letter(char32_t((lead & 0x1F) << 6) | (trail & 0x3F));
        key[i] = static_cast<char>(0xC0 | (lower >> 6));
        key[i + 1] = static_cast<char>(0x80 | (lower & 0x3F));
        ++i;
    }
    return key;
}

}  // namespace devices
