#include "copy/target_record.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <set>
#include <utility>

#include "copy/target_paths.h"
#include "copy/work_folder.h"
#include "devices/device_names.h"
#include "platform/inside_folder.h"
#include "platform/regular_file.h"
#include "platform/safe_file_writer.h"
#include "platform/text_file.h"

namespace copy {
namespace {

constexpr std::string_view record_header = "trackferry made 1\n";

// FAT keeps a file's time to two seconds: a copy read back there may differ from what was
// asked for by that much, while a person's change moves it by more.
constexpr std::int64_t time_tolerance_ns = 2'000'000'000;

constexpr std::pair<MadeKind, std::string_view> kind_names[] = {{MadeKind::Song, "song"},
                                                                {MadeKind::AlbumArt, "art"},
                                                                {MadeKind::Playlist, "playlist"},
                                                                {MadeKind::Folder, "folder"}};

std::string_view kind_name(MadeKind kind) {
    for (const auto& [k, name] : kind_names)
        if (k == kind) return name;
    return {};
}

std::optional<MadeKind> kind_named(std::string_view name) {
    for (const auto& [kind, n] : kind_names)
        if (n == name) return kind;
    return std::nullopt;
}

std::optional<std::int64_t> number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::int64_t nanoseconds(const struct ::timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Fields end in NUL, which no path and no number holds; five make an entry.
constexpr std::size_t fields_per_entry = 5;

// Far more than the record of the largest library takes (some 200 bytes a
// song): a larger file is no record of ours, and is not read into memory.
constexpr std::size_t longest_record = std::size_t{256} << 20;

}  // namespace

std::size_t Removals::songs() const {
    return static_cast<std::size_t>(std::count_if(
        files.begin(), files.end(), [](const MadeFile& file) { return file.kind == MadeKind::Song; }));
}

// Where the record lies, relative to the target.
std::filesystem::path record_path() {
    return std::filesystem::path(work_folder_name) / std::string(record_file_name);
}

// Why the record cannot be written or read there: a link or anything but a
// real folder in place of the work folder, or anything but a file (a link
// above all, which could lead anywhere) in place of the record.
std::error_code record_place_error(const std::string& target) {
    const auto folder = platform::status_inside(target, std::filesystem::path(work_folder_name));
    if (!folder || !S_ISDIR(folder->st_mode)) return std::make_error_code(std::errc::not_a_directory);
    const auto file = platform::status_inside(target, record_path());
    if (file && !S_ISREG(file->st_mode)) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

TargetRecord read_target_record(const std::string& target) {
    TargetRecord record;
    if (record_place_error(target)) return record;
    const std::optional<std::string> text =
        platform::read_whole_file(path_in(target, record_path().string()), platform::Links::Refuse, longest_record);
    if (!text || !text->starts_with(record_header)) return record;
    std::vector<std::string_view> fields;
    std::string_view rest = std::string_view(*text).substr(record_header.size());
    for (std::size_t end; (end = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
        fields.push_back(rest.substr(0, end));
        if (fields.size() < fields_per_entry) continue;
        const auto kind = kind_named(fields[0]);
        const auto size = number(fields[1]);
        const auto modified = number(fields[2]);
        if (kind && size && modified && platform::is_plain_relative(std::filesystem::path(fields[3])))
            record.push_back({*kind, std::string(fields[3]), *size, *modified, std::string(fields[4])});
        fields.clear();
    }
    return record;
}

std::error_code write_target_record(const std::string& target, const TargetRecord& record) {
    if (const std::error_code error = record_place_error(target)) return error;
    const std::filesystem::path file = path_in(target, record_path().string());
    // Nothing of ours there: no record, so that the work folder can go.
    if (record.empty())
        return ::unlink(file.c_str()) == 0 || errno == ENOENT
                   ? std::error_code()
                   : std::error_code(errno, std::generic_category());
    std::string text(record_header);
    auto add = [&text](std::string_view field) {
        text += field;
        text += '\0';
    };
    for (const MadeFile& made : record) {
        add(kind_name(made.kind));
        add(std::to_string(made.size));
        add(std::to_string(made.modified));
        add(made.path);
        add(made.source);
    }
    try {
        platform::write_file_safely(file, text, platform::WriteMode::Replace, file.parent_path());
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

MadeState state_of(const std::string& target, const MadeFile& file) {
    return state_of(file, platform::status_inside(target, file.path));
}

MadeState state_of(const MadeFile& file, const std::optional<struct ::stat>& status) {
    if (!status) return MadeState::Gone;
    if (file.kind == MadeKind::Folder) return S_ISDIR(status->st_mode) ? MadeState::Ours : MadeState::Gone;
    if (!S_ISREG(status->st_mode)) return MadeState::Gone;
    const bool same = status->st_size == file.size &&
                      std::llabs(nanoseconds(status->st_mtim) - file.modified) < time_tolerance_ns;
    return same ? MadeState::Ours : MadeState::Changed;
}

std::optional<MadeFile> made_file(const std::string& target, MadeKind kind, const std::string& relative,
                                  std::string source) {
    const std::optional<struct ::stat> status = platform::status_inside(target, relative);
    if (!status) return std::nullopt;
    if (kind == MadeKind::Folder) {
        if (!S_ISDIR(status->st_mode)) return std::nullopt;
        return MadeFile{kind, relative, 0, 0, {}};
    }
    if (!S_ISREG(status->st_mode)) return std::nullopt;
    return MadeFile{kind, relative, status->st_size, nanoseconds(status->st_mtim), std::move(source)};
}

bool names_its_source(const std::string& target, const MadeFile& file) {
    return !file.source.empty() && std::filesystem::path(path_in(target, file.path)).lexically_normal() ==
                                       std::filesystem::path(file.source).lexically_normal();
}

TargetRecord next_record(const std::string& target, const TargetRecord& earlier,
                         const std::vector<MadeFile>& made, const std::vector<std::string>& removed,
                         bool fold_case) {
    const auto key = [fold_case](const std::string& path) {
        return fold_case ? devices::device_name_key(path) : path;
    };
    std::set<std::string> replaced;
    for (const std::string& path : removed) replaced.insert(key(path));
    for (const MadeFile& file : made) replaced.insert(key(file.path));
    TargetRecord record;
    for (const MadeFile& file : earlier) {
        // A changed file stays in the record, so that it is told again when it leaves the list.
        if (replaced.count(key(file.path)) == 0 && !names_its_source(target, file) &&
            state_of(target, file) != MadeState::Gone)
            record.push_back(file);
    }
    record.insert(record.end(), made.begin(), made.end());
    return record;
}

}  // namespace copy
