// Input: a WPL playlist, read against a folder that holds a few files so that
// existing sources are resolved too.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/text_file.h"
#include "playlists/wpl_reader.h"
#include "scratch_folder.h"

namespace {

// Built once by the static in the entry point, so these files and the dictionary are written for
// the first input only.
struct Setting {
    std::filesystem::path folder;
    playlists::TEntityToCharTranslator translator;

    Setting() {
        const auto& root = scratch_folder();
        folder = root / "lists";
        std::filesystem::create_directories(folder / "sub");
        platform::write_whole_file(folder / "a.mp3", "");
        // A name holding '&', which a source written with the dictionary's "&amp;" entry can
        // reach.
        platform::write_whole_file(folder / "R&B.mp3", "");
        platform::write_whole_file(folder / "sub" / "b.mp3", "");
        // One entity=char line each, so the translator turns "&amp;", "&lt;", "&#47;" and "&#92;"
        // back into '&', '<', '/' and '\'.
        platform::write_whole_file(root / "HTML.ini", "&amp;=&\n&lt;=<\n&#47;=/\n&#92;=\\\n");
        translator.SetDictionaryFile((root / "HTML.ini").string());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setting setting;
    playlists::read_wpl_text(std::string_view(reinterpret_cast<const char*>(data), size), setting.folder,
                             setting.translator);
    return 0;
}
