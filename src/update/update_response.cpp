/*
 * Reads the update service's answer as INI text and decides what the user is told.
 * evaluate_response cuts the answer at its first null character, reads latestversion and
 * programurl from [programdetails], and compares the latest version with the program's own. Equal
 * texts mean the program is up to date. Otherwise both versions must parse as major.minor numbers,
 * and their order picks the message pattern. The page address is passed on only when it is an http
 * or https address with something after the scheme; failure_message builds the error text from the
 * same language file.
 */
#include "update/update_response.h"

#include <charconv>
#include <compare>
#include <optional>

#include "platform/profile_string.h"
#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace update {
namespace {

struct VersionNumber {
    unsigned major = 0;
    unsigned minor = 0;
    auto operator<=>(const VersionNumber&) const = default;
};

// Accepts only a non-empty text that from_chars consumes completely; a value too large for
// unsigned gives result_out_of_range, and so nullopt.
std::optional<unsigned> decimal(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// "2.06": the major number, a point, the minor number; nothing else.
std::optional<VersionNumber> parse_version(std::string_view text) {
    // Splits at the first point only, so "2.0.1" leaves "0.1" as the minor part, which the digit
    // check rejects; "2." or ".5" leave an empty part, which decimal rejects.
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return std::nullopt;
    const std::string_view major = text.substr(0, point);
    const std::string_view minor = text.substr(point + 1);
    // from_chars would take a sign; a version has digits only.
    if (major.find_first_not_of("0123456789") != std::string_view::npos ||
        minor.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto major_number = decimal(major);
    const auto minor_number = decimal(minor);
    if (!major_number || !minor_number) return std::nullopt;
    return VersionNumber{*major_number, *minor_number};
}

// Lowers only ASCII capitals in text, so prefix must already be lower case, as both schemes below
// are.
bool starts_without_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// Only a web page may be opened from the answer: never a file, a program or a script.
bool is_web_address(std::string_view address) {
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (starts_without_case(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

}  // namespace

UpdateOutcome evaluate_response(const std::filesystem::path& app_dir, std::string_view answer,
                                std::string_view own_version) {
    // With no null character, find returns npos and substr keeps the whole answer.
    answer = answer.substr(0, answer.find('\0'));
    const platform::ProfileFile response(answer);
    const std::string latest = response.value("programdetails", "latestversion", "");
    const std::string address = response.value("programdetails", "programurl", "");

    // Text equality is checked before parsing, so an own version that would not parse still counts
    // as up to date when the answer repeats it exactly.
    if (latest == own_version) return {texts::language_text(app_dir, texts::misc::UPDATE1), {}};
    const auto latest_number = parse_version(latest);
    const auto own_number = parse_version(own_version);
    // An absent key reads as an empty text, which parse_version rejects, so an answer without
    // latestversion ends here unless own_version is empty too.
    if (!latest_number || !own_number)
        return {failure_message(app_dir, "Error: no version in the answer"), {}, true};

    // Equal numbers written differently, such as "2.06" and "2.6", are not greater and so get the
    // old-version pattern.
    const texts::CatalogueText& pattern =
        *own_number > *latest_number ? texts::misc::UPDATE_GREATER : texts::misc::UPDATE;
    // The pattern's two arguments are the own version first, then the latest.
    return {texts::format_text(texts::language_text(app_dir, pattern), {own_version, latest}),
            is_web_address(address) ? address : std::string()};
}

std::string failure_message(const std::filesystem::path& app_dir, std::string_view description) {
    return texts::language_text(app_dir, texts::misc::UPDATE_ERROR) + " Result: " + std::string(description);
}

}  // namespace update
