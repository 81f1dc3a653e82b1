#pragma once
// One fresh folder per fuzzing process for the files a target reads or writes.
// It goes, with everything in it, when the process ends normally: libFuzzer
// ends a campaign with exit() and the replay program returns from main, so
// both run the static destructor. A crash ends the process at once and leaves
// the folder behind, as it was when the fault happened.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trackferry-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& scratch_folder() {
    static const ScratchFolder folder;
    return folder.path();
}
