// Input: INI text. Looks up the keys a PLS playlist and a language file use,
// and a section and key taken from the input's first line, and lists the
// sections with their keys' lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ProfileFile profile(text);
    for (const char* key : {"File1", "File2", "NumberOfEntries"}) profile.value("playlist", key, "");
    profile.value("MISC", "NOWINAMP", "default");
    const std::string_view first = text.substr(0, text.find('\n'));
    const std::size_t split = first.size() / 2;
    profile.value(first.substr(0, split), first.substr(split), first);
    profile.sections();  // what profiles.ini is read through
    return 0;
}
