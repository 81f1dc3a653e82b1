#include "disc/iso_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "copy/work_folder.h"
#include "disc/iso_image_library.h"
#include "platform/safe_file_writer.h"

namespace disc {
namespace {

namespace fs = std::filesystem;

// Profile "distribution": Rock Ridge and Joliet, plain permissions, recording time.
constexpr int distribution_profile = 2;
constexpr std::size_t sector_size = 2048;
constexpr std::size_t chunk_size = 128 * sector_size;

// Where the primary volume descriptor keeps the identifiers that the library
// writes in ISO 9660's upper-case character set (ECMA-119, 8.4).
constexpr std::uint64_t primary_descriptor_offset = 16 * sector_size;
constexpr std::size_t application_id_offset = 574;
constexpr std::size_t application_id_size = 128;
constexpr std::size_t copyright_file_id_offset = 702;
constexpr std::size_t copyright_file_id_size = 37;

[[noreturn]] void throw_system_error(const fs::path& file, std::error_code error) {
    throw IsoError(file.string() + ": " + error.message());
}

// The image under the safe writer's temporary name beside the chosen one: it
// takes the chosen name only on commit, flushed first, since nothing flushes
// it later.
class ImageOutput {
public:
    explicit ImageOutput(const fs::path& image_file) : writer_(image_file, platform::WriteMode::Replace) {
        if (!writer_.ok()) throw_system_error(image_file, writer_.error());
    }

    void write(const unsigned char* data, std::size_t size) {
        if (!writer_.write(std::string_view(reinterpret_cast<const char*>(data), size)))
            throw_system_error(writer_.destination(), writer_.error());
    }

    void commit() {
        if (::fsync(writer_.fd()) != 0) writer_.fail({errno, std::generic_category()});
        if (const std::error_code error = writer_.commit()) throw_system_error(writer_.destination(), error);
    }

private:
    platform::SafeFileWriter writer_;
};

void put_identifier(unsigned char* field, std::size_t size, std::string_view identifier) {
    std::fill_n(field, size, ' ');
    std::copy_n(identifier.begin(), std::min(size, identifier.size()), field);
}

// Writes the application and copyright file identifiers as the program names
// them, when `chunk` (starting at `offset` in the image) holds the primary
// volume descriptor.
void put_primary_identifiers(unsigned char* chunk, std::size_t size, std::uint64_t offset) {
    if (offset > primary_descriptor_offset || offset + size < primary_descriptor_offset + sector_size) return;
    unsigned char* descriptor = chunk + (primary_descriptor_offset - offset);
    if (descriptor[0] != 1 || std::memcmp(descriptor + 1, "CD001", 5) != 0) return;
    put_identifier(descriptor + application_id_offset, application_id_size, iso_application_id);
    put_identifier(descriptor + copyright_file_id_offset, copyright_file_id_size, iso_copyright_file_id);
}

iso_library::Image image_of_folder(const fs::path& source_folder, const fs::path& image_file) {
    iso_library::Image image = iso_library::new_image(std::string(iso_volume_id));
    iso_image_set_application_id(image.get(), std::string(iso_application_id).c_str());
    iso_image_set_copyright_file_id(image.get(), std::string(iso_copyright_file_id).c_str());
    iso_library::check(iso_tree_add_exclude(image.get(), image_file.c_str()));
    // The copy engine's work folder (its record of what it made) is no part of the music.
    iso_library::check(iso_tree_add_exclude(image.get(), (source_folder / copy::work_folder_name).c_str()));
    iso_library::check(
        iso_tree_add_dir_rec(image.get(), iso_image_get_root(image.get()), source_folder.c_str()),
        source_folder.string());
    return image;
}

iso_library::WriteOptions music_disc_options() {
    iso_library::WriteOptions options = iso_library::new_write_options(distribution_profile);
    iso_library::check(iso_write_opts_set_iso_level(options.get(), 1));
    iso_library::check(iso_write_opts_set_rockridge(options.get(), 1));
    iso_library::check(iso_write_opts_set_joliet(options.get(), 1));
    // Keeps the volume id in the letter case the program gives it.
    iso_library::check(iso_write_opts_set_relaxed_vol_atts(options.get(), 1));
    return options;
}

}  // namespace

IsoWriteResult write_iso_image(const fs::path& source_folder, const fs::path& image_file,
                               const IsoProgress& progress) {
    iso_library::ensure_initialised();
    iso_library::discard_messages();
    // The library wants absolute paths; the same spelling lets it recognise the image file.
    const fs::path source = fs::weakly_canonical(fs::absolute(source_folder));
    const fs::path target = fs::weakly_canonical(fs::absolute(image_file));

    const iso_library::Image image = image_of_folder(source, target);
    const iso_library::WriteOptions options = music_disc_options();
    const iso_library::Stream stream = iso_library::open_stream(image.get(), options.get());
    const std::uint64_t total = static_cast<std::uint64_t>(stream->get_size(stream.get()));

    ImageOutput output(target);
    std::vector<unsigned char> chunk(chunk_size);
    std::uint64_t written = 0;
    if (!progress(written, total)) return IsoWriteResult::Cancelled;
    while (const std::size_t got = iso_library::read_stream(stream.get(), chunk.data(), chunk.size())) {
        put_primary_identifiers(chunk.data(), got, written);
        output.write(chunk.data(), got);
        written += got;
        if (!progress(written, total)) return IsoWriteResult::Cancelled;
    }
    if (iso_library::stream_failed(stream.get()) || written != total)
        throw IsoError(iso_library::failure_text(0));
    output.commit();
    return IsoWriteResult::Written;
}

seams::FilePickRequest iso_save_request() {
    seams::FilePickRequest request;
    request.filters = {{"ISO", "*.iso"}};
    request.initial_folder = "/";
    request.default_name = "playlist.iso";
    return request;
}

std::string iso_image_file_name(std::string_view chosen) {
    std::string name(chosen);
    const std::size_t last_slash = name.rfind('/');
    const std::string_view leaf =
        std::string_view(name).substr(last_slash == std::string::npos ? 0 : last_slash + 1);
    if (leaf.find('.') == std::string_view::npos) name += ".iso";
    return name;
}

}  // namespace disc
