/*
 * Builds the update check's address and the display text for each download status. service_address
 * prefers a non-empty TRACKFERRY_UPDATE_URL environment value over the address fixed at build
 * time, request_address appends the check's query to it, and status_text turns the codes emitted
 * during a download into text.
 */
#include "update/update_request.h"

#include <array>
#include <cstdlib>

#include "texts/text_format.h"

namespace update {

std::string service_address() {
    // An empty value counts as unset, so the build address is used instead.
    if (const char* override_address = std::getenv("TRACKFERRY_UPDATE_URL"); override_address && *override_address)
        return override_address;
    return TRACKFERRY_UPDATE_URL;
}

std::string request_address(std::string_view service, std::string_view u_id, std::string_view version) {
    std::string address(service);
    // A slash is added only when it is missing, so a service ending in "up" and one ending in
    // "up/" give the same address; an empty service gives just "/".
    if (address.empty() || address.back() != '/') address += '/';
    return address + texts::format_text("updatecheck.php?prog_id=8&u_id=%s&current_ver=%s", {u_id, version});
}

std::string status_text(int code, std::uint64_t progress, std::uint64_t progress_max) {
    static constexpr std::array<std::string_view, 14> texts{
        "Finding resource...",
        "Connecting...",
        "Server redirecting client...",
        "Beginning to download data...",
        "Downloading data...",
        "Ending data download...",
        "Beginning to download components...",
        "Installing components...",
        "Ending component download...",
        "Using cached copy...",
        "Sending request...",
        "CLSID available...",
        "MIME type available...",
        "Cache file name available...",
    };
    // Codes are 1-based positions in the table: 11 gives "Sending request...", while 0 or 15 gives
    // the unknown text.
    if (code < 1 || code > static_cast<int>(texts.size())) return "Bindstatus Unknown";
    std::string text(texts[static_cast<std::size_t>(code - 1)]);
    // Only code 5 carries numbers, for example "Downloading data... (300/1000)".
    if (code == downloading) text += " (" + std::to_string(progress) + "/" + std::to_string(progress_max) + ")";
    return text;
}

}  // namespace update
