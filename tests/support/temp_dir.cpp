/*
 * Owns a uniquely named folder made with mkdtemp and deletes it with all its contents when the
 * object is destroyed. write() puts files in it, creating any parent folders. The destructor first
 * gives the owner full rights on every folder again, so a test may leave folders unreadable or
 * read-only. All destructor errors are swallowed through an error_code.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trackferry-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the created path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have made a folder read-only to provoke a failure.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    // Each folder gets its owner rights back before increment descends into it, so a folder locked
    // by a test can still be entered and emptied. The walk stops at the first error, and
    // remove_all still tries whatever it can reach.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    }
    // Uses the error_code overload so the destructor never throws.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // Truncates, so writing to an existing relative path replaces its contents.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::filesystem::path TempDir::write_sized(std::string_view relative, std::size_t size) const {
    // Fills the file with 'x' bytes. Use pattern_bytes where the position of a byte matters.
    return write(relative, std::string(size, 'x'));
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or unreadable file leaves the stream failed, and the iterators then produce "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
