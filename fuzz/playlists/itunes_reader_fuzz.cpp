// Input: an iTunes XML export, read against a folder that holds a few files.
#include <cstdint>
#include <string_view>

#include "fuzz_folder.h"
#include "playlists/itunes_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    playlists::read_itunes_text(std::string_view(reinterpret_cast<const char*>(data), size), fuzz_folder());
    return 0;
}
