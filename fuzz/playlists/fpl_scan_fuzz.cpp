// Input: an FPL playlist after the scan's four signature bytes.
#include <cstdint>
#include <string>

#include "playlists/fpl_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes("\xE1\xA0\x9C\x91", 4);
    bytes.append(reinterpret_cast<const char*>(data), size);
    if (!playlists::scan_fpl_bytes(bytes, "/lists")) __builtin_trap();
    return 0;
}
