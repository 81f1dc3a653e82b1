#pragma once
// A folder, made once per fuzzing process, holding a few files and folders so
// that playlist entries can name existing files, climb with "..", and meet a
// folder where a file is expected.
#include <filesystem>

#include "platform/text_file.h"
#include "scratch_folder.h"

inline const std::filesystem::path& fuzz_folder() {
    static const std::filesystem::path folder = [] {
        const auto& root = scratch_folder();
        const auto lists = root / "Lists";
        std::filesystem::create_directories(lists / "Sub");
        std::filesystem::create_directories(root / "Music");
        platform::write_whole_file(lists / "a.mp3", "");
        platform::write_whole_file(lists / "Sub" / "b.mp3", "");
        platform::write_whole_file(root / "Music" / "\xC3\xA9.mp3", "");
        return lists;
    }();
    return folder;
}
