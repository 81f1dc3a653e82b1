#include "audio/conversion_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "audio/mp3_conversion.h"
#include "platform/safe_file_writer.h"
#include "platform/user_files.h"

namespace audio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view entry_extension = ".mp3";

// FNV-1a: a stable name for a key, the same in every run and on every machine.
std::uint64_t hash_of(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// What makes a converted copy what it is: another encoder or decoder makes other bytes.
std::string settings_key(const devices::Conversion& conversion) {
    const tags::CopyTags& tags = conversion.tags;
    return std::string(get_lame_version()) + "|" + std::to_string(avcodec_version()) + "|" +
           devices::quality_text(conversion.quality) + "|" + std::to_string(static_cast<int>(tags.form)) +
           "|" + std::to_string(static_cast<int>(tags.render.pictures)) + "|" +
           std::to_string(tags.render.max_picture_side);
}

struct CachedFile {
    fs::path path;
    std::uint64_t size = 0;
    std::int64_t used = 0;  // the entry's own modification time: when it was last used
};

std::vector<CachedFile> entries_in(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != entry_extension) continue;
        struct ::stat status {};
        if (::lstat(it->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        files.push_back({it->path(), static_cast<std::uint64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec)});
    }
    return files;
}

}  // namespace

fs::path ConversionCache::default_folder() {
    const fs::path cache = platform::user_cache_dir();
    return cache.empty() ? cache : cache / "converted";
}

ConversionCache::ConversionCache(fs::path folder, std::uint64_t limit)
    : folder_(std::move(folder)), limit_(limit) {}

std::optional<fs::path> ConversionCache::entry_of(const fs::path& source,
                                                  const devices::Conversion& conversion,
                                                  double gain_db) const {
    struct ::stat status {};
    if (folder_.empty() || ::stat(source.c_str(), &status) != 0) return std::nullopt;
    const std::string key = fs::absolute(source).lexically_normal().string() + '\0' +
                            std::to_string(status.st_size) + '\0' + std::to_string(status.st_mtim.tv_sec) +
                            '.' + std::to_string(status.st_mtim.tv_nsec) + '\0' + settings_key(conversion) +
                            (gain_db == 0 ? std::string() : "|" + std::to_string(gain_db));
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash_of(key)));
    return folder_ / (std::string(name) + std::string(entry_extension));
}

std::optional<fs::path> ConversionCache::find(const fs::path& source, const devices::Conversion& conversion,
                                              double gain_db) const {
    const std::optional<fs::path> entry = entry_of(source, conversion, gain_db);
    struct ::stat status {};
    if (!entry || ::lstat(entry->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    // Used now: it stays longest when the cache is trimmed.
    ::utimensat(AT_FDCWD, entry->c_str(), nullptr, 0);
    return entry;
}

std::optional<ConversionCache::Entry> ConversionCache::get(const fs::path& source,
                                                           const devices::Conversion& conversion,
                                                           double gain_db,
                                                           const std::function<bool()>& keep_going,
                                                           std::string& error) const {
    if (auto found = find(source, conversion, gain_db)) return Entry{*found, true, 0};
    const std::optional<fs::path> entry = entry_of(source, conversion, gain_db);
    if (!entry) {
        error = "the source cannot be read";
        return std::nullopt;
    }
    std::optional<ConvertedSong> song = convert_to_mp3(source, conversion, gain_db, keep_going, error);
    if (!song) return std::nullopt;
    try {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        platform::write_file_safely(*entry, song->bytes, platform::WriteMode::Replace, folder_);
    } catch (const std::system_error& failure) {
        error = failure.what();
        return std::nullopt;
    }
    trim();
    return Entry{*entry, false, song->dropped_pictures};
}

ConversionCache::Figures ConversionCache::figures() const {
    Figures figures;
    for (const CachedFile& file : entries_in(folder_)) {
        ++figures.files;
        figures.bytes += file.size;
    }
    return figures;
}

void ConversionCache::trim() const {
    std::vector<CachedFile> files = entries_in(folder_);
    std::uint64_t total = 0;
    for (const CachedFile& file : files) total += file.size;
    if (total <= limit_) return;
    std::sort(files.begin(), files.end(),
              [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; });
    for (const CachedFile& file : files) {
        if (total <= limit_) break;
        std::error_code ec;
        if (fs::remove(file.path, ec)) total -= file.size;
    }
}

std::error_code ConversionCache::clear() const {
    std::error_code first;
    for (const CachedFile& file : entries_in(folder_)) {
        std::error_code ec;
        fs::remove(file.path, ec);
        if (ec && !first) first = ec;
    }
    platform::remove_stale_temporary_files(folder_);
    return first;
}

}  // namespace audio
