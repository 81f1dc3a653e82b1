#include "audio/conversion_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <lame/lame.h>

#include "audio/cache_entry.h"
#include "audio/ffmpeg_module.h"
#include "audio/mp3_conversion.h"
#include "platform/inside_folder.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"

namespace audio {
namespace {

namespace fs = std::filesystem;

// FNV-1a: a stable name for a key, the same in every run and on every machine.
std::uint64_t hash_of(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The version of FFmpeg's decoders; 0 when they cannot be loaded (then nothing is converted either).
unsigned decoders_version() {
    const Result<const SongDecoding*> decoding = song_decoding();
    return decoding ? (*decoding)->version() : 0;
}

// What makes a converted copy what it is: another encoder or decoder makes other bytes.
std::string settings_key(const devices::Conversion& conversion) {
    const tags::CopyTags& tags = conversion.tags;
    // Entries made before PNG covers were made JPEGs lack those covers.
    constexpr std::string_view covers_made = "png";
    return std::string(get_lame_version()) + "|" + std::string(covers_made) + "|" +
           std::to_string(decoders_version()) + "|" + devices::quality_text(conversion.quality) + "|" +
           std::to_string(static_cast<int>(tags.form)) + "|" +
           std::to_string(static_cast<int>(tags.render.pictures)) + "|" +
           std::to_string(tags.render.max_picture_side);
}

struct CachedFile {
    std::string name;
    std::uint64_t size = 0;
    std::int64_t used = 0;  // the file's own modification time: when an entry was last used
};

// The cache's own files in `folder`: regular files of its name forms. A
// person's file put there, or a link, is none of them.
std::vector<CachedFile> own_files(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        struct ::stat status {};
        if (!is_cache_file_name(name) || ::lstat(it->path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        files.push_back({name, static_cast<std::uint64_t>(status.st_size),
                         static_cast<std::int64_t>(status.st_mtim.tv_sec)});
    }
    return files;
}

// Files are removed from two folders up, one name at a time: neither the
// cache's folder nor the one holding it (the program's own cache folder) is
// followed when it is a link, which could lead into a person's music.
struct Reach {
    fs::path root;
    fs::path folder;  // relative to root
};

Reach reach_of(const fs::path& folder) {
    const fs::path absolute = fs::absolute(folder);
    const fs::path holder = absolute.parent_path();
    return {holder.parent_path(), holder.filename() / absolute.filename()};
}

// Nothing when the folder is a folder of its own; too_many_symbolic_link_levels
// when it or the one holding it is a link, no_such_file_or_directory when
// there is none.
std::error_code own_folder_check(const fs::path& folder) {
    const Reach reach = reach_of(folder);
    const std::optional<struct ::stat> status = platform::status_inside(reach.root, reach.folder);
    if (status && S_ISDIR(status->st_mode)) return {};
    std::error_code ec;
    if ((status && S_ISLNK(status->st_mode)) || fs::is_symlink(reach.root / reach.folder.parent_path(), ec))
        return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::make_error_code(status ? std::errc::not_a_directory : std::errc::no_such_file_or_directory);
}

// Removes the cache's file `name`, when it is still a regular file.
std::error_code remove_own_file(const fs::path& folder, const std::string& name) {
    const Reach reach = reach_of(folder);
    return platform::remove_inside(reach.root, reach.folder / name,
                                   [](const struct ::stat& status) { return S_ISREG(status.st_mode); });
}

}  // namespace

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
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash_of(key)));
    return folder_ / entry_name(hex);
}

std::optional<fs::path> ConversionCache::find(const fs::path& source, const devices::Conversion& conversion,
                                              double gain_db) const {
    std::optional<fs::path> entry = entry_of(source, conversion, gain_db);
    if (!entry || !is_sound(*entry)) return std::nullopt;
    return entry;
}

Result<ConversionCache::Entry> ConversionCache::get(const fs::path& source,
                                                    const devices::Conversion& conversion, double gain_db,
                                                    std::stop_token stop) const {
    if (folder_.empty()) return Failure{Failure::Kind::File, "there is no folder for converted copies"};
    if (std::optional<fs::path> found = find(source, conversion, gain_db)) {
        mark_used(*found);
        return Entry{*found, true, 0, recorded_damage(*found)};
    }
    const std::optional<fs::path> entry = entry_of(source, conversion, gain_db);
    if (!entry) return Failure{Failure::Kind::File, platform::regular_file_check(source).message()};
    Result<ConvertedSong> song = convert_to_mp3(source, conversion, gain_db, std::move(stop));
    if (!song) return song.unmade();
    try {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        write_entry(*entry, *song, folder_);
    } catch (const std::system_error& failure) {
        return Failure{Failure::Kind::File, failure.what()};
    }
    trim();
    return Entry{*entry, false, song->dropped_pictures, song->damage};
}

ConversionCache::Figures ConversionCache::figures() const {
    Figures figures;
    for (const CachedFile& file : own_files(folder_)) {
        if (!is_entry_name(file.name)) continue;
        ++figures.files;
        figures.bytes += file.size;
    }
    return figures;
}

void ConversionCache::trim() const {
    if (own_folder_check(folder_)) return;
    std::vector<CachedFile> entries = own_files(folder_);
    std::erase_if(entries, [](const CachedFile& file) { return !is_entry_name(file.name); });
    std::uint64_t total = 0;
    for (const CachedFile& entry : entries) total += entry.size;
    if (total <= limit_) return;
    std::sort(entries.begin(), entries.end(),
              [](const CachedFile& a, const CachedFile& b) { return a.used < b.used; });
    for (const CachedFile& entry : entries) {
        if (total <= limit_) break;
        if (remove_own_file(folder_, entry.name)) continue;
        total -= entry.size;
        remove_own_file(folder_, record_of(entry.name).string());
    }
}

std::error_code ConversionCache::clear() const {
    if (const std::error_code refused = own_folder_check(folder_))
        return refused == std::errc::no_such_file_or_directory ? std::error_code() : refused;
    std::error_code first;
    for (const CachedFile& file : own_files(folder_)) {
        const std::error_code ec = remove_own_file(folder_, file.name);
        if (ec && ec != std::errc::no_such_file_or_directory && !first) first = ec;
    }
    platform::remove_stale_temporary_files(folder_);
    return first;
}

}  // namespace audio
