#include "audio/cache_entry.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "audio/song_length.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

namespace audio {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t hex_digits = 16;
constexpr std::string_view entry_extension = ".mp3";
constexpr std::string_view record_extension = ".made";
// A record is two numbers on a line, and for a damaged song a line of its
// damage whose reason is cut to fit; anything longer is not one.
constexpr std::size_t longest_reason = 400;
constexpr std::size_t longest_record = longest_reason + 64;
constexpr std::string_view damage_word = "damaged ";

bool is_named(std::string_view name, std::string_view extension) {
    return name.size() == hex_digits + extension.size() && name.ends_with(extension) &&
           std::all_of(name.begin(), name.begin() + hex_digits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// What an entry was when it was written: "<bytes> <milliseconds>\n", then for
// a damaged song "damaged <milliseconds its header states> <reason>\n".
struct Record {
    std::uint64_t size = 0;
    std::uint64_t milliseconds = 0;
    std::optional<Damage> damage;
};

std::string milliseconds_text(double seconds) {
    return std::to_string(std::llround(seconds * 1000));
}

std::string record_text(const ConvertedSong& song) {
    std::string text = std::to_string(song.bytes.size()) + " " + milliseconds_text(song.seconds) + "\n";
    if (!song.damage) return text;
    std::string reason = song.damage->reason.substr(0, longest_reason);
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text + std::string(damage_word) + milliseconds_text(song.damage->length_seconds) + " " + reason +
           "\n";
}

// The damage line that follows the record's numbers; false when it is none.
bool read_damage(std::string_view line, Record& record) {
    if (line.empty()) return true;
    if (!line.starts_with(damage_word) || !line.ends_with('\n')) return false;
    line.remove_prefix(damage_word.size());
    std::uint64_t length = 0;
    const auto read = std::from_chars(line.data(), line.data() + line.size(), length);
    if (read.ec != std::errc() || *read.ptr != ' ') return false;
    const std::string_view reason(read.ptr + 1, line.data() + line.size() - 1);
    if (reason.empty() || reason.find('\n') != std::string_view::npos) return false;
    record.damage = Damage{std::string(reason), static_cast<double>(record.milliseconds) / 1000,
                           static_cast<double>(length) / 1000};
    return true;
}

std::optional<Record> read_record(const fs::path& entry) {
    const std::optional<std::string> text =
        platform::read_whole_file(record_of(entry), platform::Links::Refuse, longest_record);
    if (!text) return std::nullopt;
    Record record;
    const char* const end = text->data() + text->size();
    const auto size = std::from_chars(text->data(), end, record.size);
    if (size.ec != std::errc() || size.ptr == end || *size.ptr != ' ') return std::nullopt;
    const auto length = std::from_chars(size.ptr + 1, end, record.milliseconds);
    if (length.ec != std::errc() || length.ptr == end || *length.ptr != '\n' ||
        !read_damage(std::string_view(length.ptr + 1, end), record))
        return std::nullopt;
    return record;
}

// What a file is as far as a change to it shows: its size and time, and the
// file itself (an entry written anew is another file).
struct Identity {
    std::uint64_t file = 0;
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identity_of(const fs::path& file) {
    struct ::stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return Identity{status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

bool matches_record(const fs::path& entry, const Identity& identity) {
    const std::optional<Record> record = read_record(entry);
    if (!record || static_cast<std::uint64_t>(identity.size) != record->size) return false;
    const Result<double> seconds = mp3_seconds(entry, Mp3Count::FrameHeaders, {});
    return seconds && same_length(*seconds, static_cast<double>(record->milliseconds) / 1000);
}

// The entries this process has checked, each with what it was when it was checked.
struct Checked {
    Identity as;
    bool sound = false;
};

class CheckedEntries {
public:
    std::optional<bool> sound(const fs::path& entry, const Identity& now) {
        const std::lock_guard lock(mutex_);
        const auto it = entries_.find(entry.string());
        if (it == entries_.end() || it->second.as != now) return std::nullopt;
        return it->second.sound;
    }
    void add(const fs::path& entry, const Checked& checked) {
        const std::lock_guard lock(mutex_);
        entries_[entry.string()] = checked;
    }

private:
    std::mutex mutex_;
    std::map<std::string, Checked> entries_;
};

CheckedEntries& checked_entries() {
    static CheckedEntries entries;
    return entries;
}

}  // namespace

fs::path entry_name(std::string_view hex) {
    return std::string(hex) + std::string(entry_extension);
}

fs::path record_of(const fs::path& entry) {
    fs::path record = entry;
    return record.replace_extension(record_extension);
}

bool is_entry_name(std::string_view name) {
    return is_named(name, entry_extension);
}

bool is_cache_file_name(std::string_view name) {
    return is_entry_name(name) || is_named(name, record_extension);
}

void write_entry(const fs::path& entry, const ConvertedSong& song, const fs::path& temporary_folder) {
    const fs::path record = record_of(entry);
    for (const fs::path& file : {record, entry}) {
        std::error_code ec;
        if (fs::is_symlink(file, ec)) fs::remove(file);
    }
    platform::write_file_safely(record, record_text(song), platform::WriteMode::Durable, temporary_folder);
    platform::write_file_safely(entry, song.bytes, platform::WriteMode::Durable, temporary_folder);
}

bool is_sound(const fs::path& entry) {
    const std::optional<Identity> now = identity_of(entry);
    if (!now) return false;
    if (const std::optional<bool> known = checked_entries().sound(entry, *now)) return *known;
    const bool sound = matches_record(entry, *now);
    checked_entries().add(entry, {*now, sound});
    return sound;
}

std::optional<Damage> recorded_damage(const fs::path& entry) {
    const std::optional<Record> record = read_record(entry);
    return record ? record->damage : std::nullopt;
}

void mark_used(const fs::path& entry) {
    const std::optional<Identity> before = identity_of(entry);
    // A cache that cannot be touched is still used; it is trimmed by older times.
    if (!before || ::utimensat(AT_FDCWD, entry.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) != 0) return;
    // Only its time changed: what was found of it still holds.
    const std::optional<bool> known = checked_entries().sound(entry, *before);
    const std::optional<Identity> after = identity_of(entry);
    if (known && after) checked_entries().add(entry, {*after, *known});
}

}  // namespace audio
