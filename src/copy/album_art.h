#pragma once
// Album art that lies beside a source file ("Folder.jpg", "AlbumArtSmall.jpg",
// any letter case) goes beside its copy, never over art already there (in any
// letter case either); for a device that shows only small baseline JPEGs it
// is made one, as the songs' covers are. Failures are ignored: the art is a
// courtesy.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/copy_source.h"

namespace copy {

inline constexpr std::array<std::string_view, 2> album_art_names = {"Folder.jpg", "AlbumArtSmall.jpg"};

// Lives for one pass and remembers what it saw, so each folder is searched
// once however many entries share it.
class AlbumArtCopier {
public:
    // The copies' temporary files go into `temporary_folder`, or beside them
    // when it is empty. With `baseline_side`, each copy is a baseline JPEG
    // whose long side is at most that; art that cannot be made one is left out.
    explicit AlbumArtCopier(std::filesystem::path temporary_folder = {},
                            std::optional<int> baseline_side = {})
        : temporary_folder_(std::move(temporary_folder)), baseline_side_(baseline_side) {}

    void copy_beside(const std::filesystem::path& source, const std::filesystem::path& destination_folder);

    struct Made {
        std::filesystem::path copy;
        std::filesystem::path source;
    };
    // The art this pass has copied, in the order it did.
    const std::vector<Made>& made() const { return made_; }

private:
    using Found = std::array<std::filesystem::path, album_art_names.size()>;  // empty: none of that name
    const Found& art_in(const std::filesystem::path& folder);
    // What the copy of `art` is made of; nothing when it cannot be made.
    std::optional<platform::CopySource> source_of(const std::filesystem::path& art) const;

    std::filesystem::path temporary_folder_;
    std::optional<int> baseline_side_;
    std::map<std::filesystem::path, Found> folders_;
    std::set<std::pair<std::filesystem::path, std::size_t>> present_;  // destination folder, art index
    std::vector<Made> made_;
};

}  // namespace copy
