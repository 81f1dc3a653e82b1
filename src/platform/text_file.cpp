#include "platform/text_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void throw_file_error(int error, const std::filesystem::path& file) {
    throw std::system_error(error, std::generic_category(), file.string());
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    FileHandle f(std::fopen(file.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, n);
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

void write_whole_file(const std::filesystem::path& file, std::string_view bytes) {
    FileHandle f(std::fopen(file.c_str(), "wb"));
    if (!f) throw_file_error(errno, file);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) throw_file_error(errno, file);
    std::FILE* raw = f.release();
    if (std::fclose(raw) != 0) throw_file_error(errno, file);
}

}  // namespace platform
