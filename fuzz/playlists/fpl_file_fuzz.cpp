// Input: an FPL playlist after the first four bytes, which always pass the
// signature test, so every input reaches the body walk.
#include <cstdint>
#include <string>

#include "playlists/fpl_file.h"
#include "playlists/unvalidated_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes("\xC8\xC8\xC8\x45", 4);
    bytes.append(reinterpret_cast<const char*>(data), size);
    playlists::TFPLfile file;
    if (!file.load_bytes(bytes, "/lists")) __builtin_trap();
    for (std::uint32_t k = 1; k <= file.items().size(); ++k) playlists::utf16_to_utf8(file.ItemFileName(k));
    return 0;
}
