#pragma once
// The image library (libisofs) wrapped once: set up on first use, every
// handle owned by a small RAII class, every failure turned into an IsoError
// that carries the library's own message.

#define LIBISOFS_WITHOUT_LIBBURN  // the image is streamed through the library's own burn_source
#include <cstdint>
#include <cstdlib>
#include <libisofs/libisofs.h>

#include <memory>
#include <string>
#include <string_view>

namespace disc::iso_library {

// Sets the library up once per process: names are UTF-8, messages are queued
// (never printed), and a file that cannot be read stops the image instead of
// being left out or filled with zeros.
void ensure_initialised();

// Forgets the messages of earlier work, so a failure reports only its own.
void discard_messages();

// The queued messages of this failure (one per line), or the library's text
// for `code` when none were queued, prefixed by `context` when given.
std::string failure_text(int code, std::string_view context = {});

// Throws IsoError with failure_text when `result` is an error (< 0).
void check(int result, std::string_view context = {});

struct ImageRelease {
    void operator()(IsoImage* image) const { iso_image_unref(image); }
};
struct WriteOptionsRelease {
    void operator()(IsoWriteOpts* options) const { iso_write_opts_free(options); }
};
// Stops the stream's writer thread if it still runs, then frees the stream.
struct StreamRelease {
    void operator()(burn_source* stream) const;
};

using Image = std::unique_ptr<IsoImage, ImageRelease>;
using WriteOptions = std::unique_ptr<IsoWriteOpts, WriteOptionsRelease>;
using Stream = std::unique_ptr<burn_source, StreamRelease>;

// A new, empty image with this volume id.
Image new_image(const std::string& volume_id);
WriteOptions new_write_options(int profile);
// Starts the library's writer thread; the image is read from the stream.
Stream open_stream(IsoImage* image, IsoWriteOpts* options);

// Fills `buffer` (a multiple of 2048 bytes) from the stream as far as the
// image goes: the bytes read, 0 at the end. Throws IsoError when the image
// could not be produced.
std::size_t read_stream(burn_source* stream, unsigned char* buffer, std::size_t size);

// Whether the writer thread ended because of an error.
bool stream_failed(burn_source* stream);

}  // namespace disc::iso_library
