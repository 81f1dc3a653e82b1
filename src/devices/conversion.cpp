/*
 * Converts a device's played formats and its MP3 quality between values and the words a profile
 * stores, and gives a quality's average bit rate. Reading and writing share format_words, so
 * written text lists formats in that table's order and reads back as the same set.
 */
#include "devices/conversion.h"

#include <charconv>

#include "platform/profile_string.h"

namespace devices {
namespace {

struct FormatWord {
    AudioFormat format;
    std::string_view word;
};

constexpr FormatWord format_words[] = {
    {AudioFormat::Mp3, "mp3"},   {AudioFormat::Wma, "wma"},       {AudioFormat::Aac, "aac"},
    {AudioFormat::Flac, "flac"}, {AudioFormat::Vorbis, "vorbis"}, {AudioFormat::Opus, "opus"},
    {AudioFormat::Wav, "wav"},   {AudioFormat::Alac, "alac"},
};

// The only rates read_quality accepts after "CBR".
constexpr int constant_rates[] = {128, 160, 192, 224, 256, 320};
// LAME's average bit rates of V0 to V9 for music (kbit/s).
constexpr int variable_rates[] = {245, 225, 190, 175, 165, 130, 115, 100, 85, 65};

// Only spaces are trimmed, not tabs.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string played_formats_text(PlayedFormats formats) {
    // Only the full set from any() is written as "any"; a set that names all eight formats is
    // written as its words.
    if (formats.plays_any()) return "any";
    std::string text;
    for (const FormatWord& entry : format_words) {
        if (!formats.plays(entry.format)) continue;
        if (!text.empty()) text += ", ";
        text += entry.word;
    }
    return text;
}

std::optional<PlayedFormats> read_played_formats(std::string_view text) {
    if (platform::equal_ignoring_case(trimmed(text), "any")) return PlayedFormats::any();
    PlayedFormats formats;
    bool some = false;
    while (true) {
        const std::size_t comma = text.find(',');
        // Each comma-separated piece must match a word. An empty piece, as in "mp3," or an empty
        // text, matches nothing and refuses the whole text.
        const std::string_view word = trimmed(text.substr(0, comma));
        const FormatWord* found = nullptr;
        for (const FormatWord& entry : format_words)
            if (platform::equal_ignoring_case(entry.word, word)) found = &entry;
        if (found == nullptr) return std::nullopt;
        formats.add(found->format);
        some = true;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (!some) return std::nullopt;
    return formats;
}

std::string quality_text(const Mp3Quality& quality) {
    return quality.variable ? "V" + std::to_string(quality.level) : "CBR" + std::to_string(quality.kbit_per_s);
}

std::optional<Mp3Quality> read_quality(std::string_view text) {
    // The whole text must be digits: from_chars must end at its end, so "V2x" and "CBR19 2" give
    // nothing.
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    // A size of 2 allows one digit after the V, so "V10" never reads.
    if (text.size() == 2 && (text[0] == 'V' || text[0] == 'v')) {
        const auto level = number(text.substr(1));
        if (level && *level >= 0 && *level <= 9) return Mp3Quality{true, *level, 0};
        return std::nullopt;
    }
    // A size over 3 needs digits after "CBR"; a rate outside constant_rates, such as "CBR200",
    // falls through to nothing.
    if (text.size() > 3 && platform::equal_ignoring_case(text.substr(0, 3), "cbr")) {
        const auto rate = number(text.substr(3));
        for (const int allowed : constant_rates)
            if (rate == allowed) return Mp3Quality{false, 0, allowed};
    }
    return std::nullopt;
}

int expected_kbit_per_s(const Mp3Quality& quality) {
    // level indexes variable_rates directly, so it must lie from 0 to 9, as read_quality ensures.
    // V2 gives 190.
    return quality.variable ? variable_rates[quality.level] : quality.kbit_per_s;
}

}  // namespace devices
