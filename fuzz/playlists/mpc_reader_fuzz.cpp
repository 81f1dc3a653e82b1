// Input: an MPC-HC playlist, read against a folder that holds a few files.
#include <cstdint>
#include <string_view>

#include "fuzz_folder.h"
#include "playlists/mpc_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    playlists::read_mpc_text(std::string_view(reinterpret_cast<const char*>(data), size), fuzz_folder());
    return 0;
}
