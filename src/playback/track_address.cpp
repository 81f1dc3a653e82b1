#include "playback/track_address.h"

namespace playback {
namespace {

int hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the "%"; a non-hex pair such as "%G1", or a "%2" at the end,
        // is copied literally.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For example "%20" gives 2 * 16 + 0 = 32, a space.
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lowercase` is written in lower case.
bool starts_with_case_insensitive(std::string_view text, std::string_view lowercase) {
    if (text.size() < lowercase.size()) return false;
    for (std::size_t i = 0; i < lowercase.size(); ++i)
        if (lower(text[i]) != lowercase[i]) return false;
    return true;
}

}  // namespace

std::string track_entry(std::string_view address) {
    constexpr std::string_view scheme = "file://";
    if (!starts_with_case_insensitive(address, scheme)) return std::string(address);
    std::string_view rest = address.substr(scheme.size());
    // Without a "/" after the scheme there is no path, and the address is returned as given.
    const std::size_t path_start = rest.find('/');
    if (path_start == std::string_view::npos) return std::string(address);
    const std::string_view host = rest.substr(0, path_start);
    // The size check turns down hosts that only begin with "localhost", such as "localhostx".
    const bool local = host.empty() || (host.size() == 9 && starts_with_case_insensitive(host, "localhost"));
    if (!local) return std::string(address);
    std::string_view path = rest.substr(path_start);
    // Query and fragment are cut before decoding, so an encoded "%3F" still becomes a "?" inside
    // the file name.
    path = path.substr(0, path.find_first_of("?#"));
    const std::string decoded = percent_decoded(path);
    // A path that decodes to a zero byte names no file.
    if (decoded.find('\0') != std::string::npos) return std::string(address);
    return decoded;
}

std::vector<std::string> track_entries(const std::vector<std::string>& addresses) {
    std::vector<std::string> entries;
    entries.reserve(addresses.size());
    for (const std::string& address : addresses) entries.push_back(track_entry(address));
    return entries;
}

}  // namespace playback
