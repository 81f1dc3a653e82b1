/*
 * Gathers whole-file helpers over RegularFile and SafeFileWriter. read_file throws on failure and
 * stops at a byte limit. read_whole_file turns a failure, or a file over the limit, into nullopt.
 * Both writers go through a temporary name and a rename.
 */
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

namespace platform {

std::string read_file(const std::filesystem::path& file, std::size_t limit, Links links) {
    const RegularFile f(file, links);
    if (!f.ok()) throw std::system_error(f.error(), file.string());
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t n = f.read(buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0) throw std::system_error(errno, std::generic_category(), file.string());
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& file, Links links, std::size_t limit) {
    try {
        // One byte past the limit tells a file that holds more.
        std::string bytes = read_file(file, limit == std::string().max_size() ? limit : limit + 1, links);
        if (bytes.size() > limit) return std::nullopt;
        return bytes;
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

void write_whole_file(const std::filesystem::path& file, std::string_view bytes) {
    write_file_safely(file, bytes, WriteMode::Replace);
}

bool write_new_file(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    // Any existing entry, even a dangling link, returns false before anything is written; a file
    // that appears later returns false through file_exists.
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) return false;
    try {
        write_file_safely(file, bytes, WriteMode::New);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::file_exists) return false;
        throw;
    }
    return true;
}

}  // namespace platform
