/*
 * Copies the album art lying beside each source file into that file's destination folder, once for
 * each folder and art name. copy_beside asks art_in for the source folder's art. art_in scans a
 * folder once and caches the paths it found in folders_. The destination's cache entry is dropped
 * before each look, so art copied earlier in the pass is seen. source_of decides what is written:
 * the file as it is, or a baseline JPEG made from it. Files this copier wrote go into made_, and
 * each destination folder and art index found holding art goes into present_, so later entries
 * skip it.
 */
#include "copy/album_art.h"

#include <algorithm>

#include "platform/file_copy.h"
#include "platform/text_file.h"
#include "tags/cover_picture.h"

namespace copy {
namespace {

// Compares byte by byte and folds only ASCII A to Z to lower case, so other bytes, such as those
// of UTF-8 names, must match exactly, and the lengths must be equal.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

const AlbumArtCopier::Found& AlbumArtCopier::art_in(const std::filesystem::path& folder) {
    // try_emplace adds an empty Found for a new folder; for a folder already cached, the stored
    // result is returned without a new scan until its entry is erased.
    const auto [it, added] = folders_.try_emplace(folder);
    if (!added) return it->second;
    std::error_code ec;
    // A folder that cannot be opened, or a failing step, ends the scan and leaves the names not
    // yet matched empty. The first matching regular file for each name wins, so of two case
    // variants only the first one listed is kept.
    for (std::filesystem::directory_iterator entries(folder, ec), end; !ec && entries != end; entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        for (std::size_t i = 0; i < album_art_names.size(); ++i) {
            if (it->second[i].empty() && same_name_ignoring_case(name, album_art_names[i]) &&
                entries->is_regular_file(ec))
                it->second[i] = entries->path();
        }
    }
    return it->second;
}

std::optional<platform::CopySource> AlbumArtCopier::source_of(const std::filesystem::path& art) const {
    platform::CopySource source = platform::whole_file(art);
    // Without a baseline side the file is copied unchanged.
    if (!baseline_side_) return source;
    // Larger files are no pictures a folder's art is made of.
    constexpr std::size_t largest_art = 64 << 20;
    const std::optional<std::string> bytes =
        platform::read_whole_file(art, platform::Links::Follow, largest_art);
    // An unread file, or a picture that baseline_jpeg cannot turn into a baseline JPEG, gives
    // nothing, so this art is not copied.
    std::optional<std::string> jpeg = bytes ? tags::baseline_jpeg(*bytes, *baseline_side_) : std::nullopt;
    if (!jpeg) return std::nullopt;
    // The picture made, and none of the file's own bytes.
    source.head = std::move(*jpeg);
    source.end = 0;
    return source;
}

void AlbumArtCopier::copy_beside(const std::filesystem::path& source, const std::filesystem::path& destination_folder) {
    const Found art = art_in(source.parent_path());  // a copy: the cache changes below
    for (std::size_t i = 0; i < art.size(); ++i) {
        // Skipped when the source folder has no file of this name, or the destination is already
        // known to hold one.
        if (art[i].empty() || present_.count({destination_folder, i}) != 0) continue;
        // Looked at anew: the copies of this pass may have brought it.
        folders_.erase(destination_folder);
        // A file is written only when the destination has no file of this name in any letter case,
        // and then under the name from album_art_names, with WriteMode::New and a progress
        // callback that never cancels.
        if (art_in(destination_folder)[i].empty()) {
            const std::filesystem::path copy = destination_folder / album_art_names[i];
            const std::optional<platform::CopySource> made = source_of(art[i]);
            if (!made) continue;
            const auto result = platform::copy_file(
                *made, copy, platform::WriteMode::New, [](std::int64_t, std::int64_t) { return true; },
                temporary_folder_);
            // Exists means a file appeared meanwhile; it still marks the folder as holding art.
            // Other failures leave the folder unmarked, so a later entry may try again.
            if (result.outcome == platform::CopyOutcome::Copied) made_.push_back({copy, art[i]});
            if (result.outcome != platform::CopyOutcome::Copied && result.outcome != platform::CopyOutcome::Exists)
                continue;
        }
        present_.insert({destination_folder, i});
    }
}

}  // namespace copy
