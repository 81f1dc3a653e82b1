#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes a file (creating its folders) and returns its path.
    std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
    // Writes a file of `size` bytes.
    std::filesystem::path write_sized(std::string_view relative, std::size_t size) const;

private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes ("" when missing).
std::string read_file(const std::filesystem::path& file);

}  // namespace testing_support
