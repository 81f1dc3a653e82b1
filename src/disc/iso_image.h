#pragma once
// A disc image of the target folder: an ISO 9660 file system with Joliet and
// Rock Ridge names beside the ISO 9660 ones, so players and computers show
// the long file names that music collections have.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "seams/dialogs.h"

namespace disc {

// Identifiers of the image's primary volume descriptor.
inline constexpr std::string_view iso_volume_id = "ZumaroTrackferry";
inline constexpr std::string_view iso_application_id = "ZumaroTrackferry";
inline constexpr std::string_view iso_copyright_file_id = "created_with_zumaro_trackferry";

// The image could not be made; the text is the image library's or the system's.
struct IsoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Called after each piece of the image was written, with the bytes written so
// far and the image's full size; returning false stops the write. Called on
// the thread that writes.
using IsoProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

enum class IsoWriteResult { Written, Cancelled };

// Writes an image of everything below `source_folder` (hidden files included,
// symbolic links kept as links) into `image_file`, replacing a file of that
// name. The image is written beside it under a temporary name and takes the
// name only when it is complete and flushed, so a failure or a cancel never
// leaves a partial image. An earlier image of that name inside the folder is
// not put into the new one. Throws IsoError.
IsoWriteResult write_iso_image(const std::filesystem::path& source_folder,
                               const std::filesystem::path& image_file, const IsoProgress& progress);

// The image save dialog: "ISO|*.iso", "playlist.iso", starting at the root.
seams::FilePickRequest iso_save_request();

// The name the user chose, with ".iso" added when it has no extension.
std::string iso_image_file_name(std::string_view chosen);

}  // namespace disc
