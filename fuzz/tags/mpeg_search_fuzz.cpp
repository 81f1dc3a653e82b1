// Any bytes as an MPEG audio stream: the first byte picks where the search
// starts, the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tags/mpeg_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto start = static_cast<std::streamoff>(data[0] % (bytes.size() + 1));
    std::istringstream stream(bytes);
    stream.seekg(start);
    tags::TMpegInfo info;
    const tags::TagResult result = info.LoadFromStream(stream);
    // A found frame lies inside the searched part, with two frames behind it.
    const bool found = result == tags::TagResult::Success;
    if (found != info.Valid) __builtin_trap();
    if (found && (info.FirstHeaderPosition < start || info.FirstHeaderPosition + 8 > info.FileSize))
        __builtin_trap();
    if (!found && info.FirstHeaderPosition != -1) __builtin_trap();
    return 0;
}
