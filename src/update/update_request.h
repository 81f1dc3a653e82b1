#pragma once
// The request of the update check: where it goes, what it sends, and the
// status texts shown while it runs.

#include <cstdint>
#include <string>
#include <string_view>

namespace update {

inline constexpr std::string_view user_agent = "Mozilla/4.0 (compatible; MSIE; Win32)";
inline constexpr std::string_view content_type = "application/x-www-form-urlencoded";
// How long the check waits for an answer before it says the server was not found.
inline constexpr int default_time_out_ms = 15000;

// Status codes of a running download, as the status texts number them.
enum StatusCode : int {
    finding_resource = 1,
    connecting = 2,
    redirecting = 3,
    beginning_download = 4,
    downloading = 5,
    ending_download = 6,
    sending_request = 11,
};

// The update service's address: the build setting, or the environment
// variable TRACKFERRY_UPDATE_URL when it is set.
std::string service_address();

// The service address followed by
// "updatecheck.php?prog_id=8&u_id=<u_id>&current_ver=<version>".
std::string request_address(std::string_view service, std::string_view u_id, std::string_view version);

// The text for a status code; "Downloading data..." carries " (progress/max)".
std::string status_text(int code, std::uint64_t progress, std::uint64_t progress_max);

}  // namespace update
