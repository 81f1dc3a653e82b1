/*
 * Wraps libisofs for the image writer. ensure_initialised runs once per process under call_once.
 * discard_messages clears old messages before each write, so failure_text can prefer the messages
 * queued since then over the library's text for a code, and check throws that text as IsoError.
 * The image, options and stream handles are freed by their release types. The stream is read a
 * sector at a time through read_stream until it returns 0, and stream_failed then reads the ring
 * buffer's state to tell a finished image from a writer that stopped on an error.
 */
#include "disc/iso_image_library.h"

#include <cstring>
#include <mutex>

#include "disc/iso_image.h"

namespace disc::iso_library {
namespace {

// Ring buffer states that iso_ring_buffer_get_status reports after an input error.
constexpr int ring_failing = 3;
constexpr int ring_aborted = 7;
constexpr std::size_t sector_size = 2048;

// Drains the queue of every message at NOTE or above, leaving out ERRFILE entries and leading
// spaces, and joins them with newlines; it is empty when nothing was queued.
std::string next_messages() {
    std::string text;
    char message[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    int code = 0;
    int image_id = 0;
    while (iso_obtain_msgs(const_cast<char*>("NOTE"), &code, &image_id, message, severity) == 1) {
        // ERRFILE entries repeat the path of a message that says what went wrong.
        if (std::strcmp(severity, "ERRFILE") == 0) continue;
        std::string_view line(message);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

}  // namespace

void ensure_initialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Leave the process's locale alone; paths are UTF-8 whatever it says.
        check(iso_init_with_flag(1));
        iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
        iso_set_msgs_severities(const_cast<char*>("NOTE"), const_cast<char*>("NEVER"), const_cast<char*>(""));
        iso_set_abort_severity(const_cast<char*>("SORRY"));
    });
}

void discard_messages() {
    char message[ISO_MSGS_MESSAGE_LEN];
    char severity[80];
    int code = 0;
    int image_id = 0;
    iso_obtain_msgs(const_cast<char*>("NEVER"), &code, &image_id, message, severity);
}

// Queued messages take precedence over `code`, and `context` is put only before the fallback text.
// A code of 0 or more, as read_stream passes, gives the generic sentence; for example, with no
// messages, context "/music" and a negative code, the result is "/music: " followed by the
// library's text for that code.
std::string failure_text(int code, std::string_view context) {
    std::string text = next_messages();
    if (text.empty()) {
        text = code < 0 ? iso_error_to_msg(code) : "The image could not be written completely";
        if (!context.empty()) text = std::string(context) + ": " + text;
    }
    return text;
}

void check(int result, std::string_view context) {
    if (result < 0) throw IsoError(failure_text(result, context));
}

void StreamRelease::operator()(burn_source* stream) const {
    // The stream is cancelled only when it is version 1 or later and has a cancel function. Its
    // memory is freed only once this drops the reference count to zero.
    if (stream->version >= 1 && stream->cancel) stream->cancel(stream);
    if (--stream->refcount > 0) return;
    if (stream->free_data) stream->free_data(stream);
    std::free(stream);
}

Image new_image(const std::string& volume_id) {
    IsoImage* image = nullptr;
    check(iso_image_new(volume_id.c_str(), &image));
    return Image(image);
}

WriteOptions new_write_options(int profile) {
    IsoWriteOpts* options = nullptr;
    check(iso_write_opts_new(&options, profile));
    return WriteOptions(options);
}

Stream open_stream(IsoImage* image, IsoWriteOpts* options) {
    burn_source* stream = nullptr;
    check(iso_image_create_burn_source(image, options, &stream));
    return Stream(stream);
}

std::size_t read_stream(burn_source* stream, unsigned char* buffer, std::size_t size) {
    // One sector per call, as a burner reads: a larger request that the rest
    // of the image cannot fill ends the stream without delivering that rest.
    std::size_t filled = 0;
    // Only whole sectors are requested: for a 262144-byte chunk that is up to 128 reads, and a
    // buffer under 2048 bytes gets none and returns 0, which callers take as the end.
    while (filled + sector_size <= size) {
        // read is used when the stream has it, else read_xt.
        const int got = stream->read
                            ? stream->read(stream, buffer + filled, static_cast<int>(sector_size))
                            : stream->read_xt(stream, buffer + filled, static_cast<int>(sector_size));
        if (got < 0) throw IsoError(failure_text(0));
        // A short image returns the sectors it filled, and the next call returns 0.
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

bool stream_failed(burn_source* stream) {
    std::size_t size = 0;
    std::size_t free_bytes = 0;
    const int state = iso_ring_buffer_get_status(stream, &size, &free_bytes);
    // A negative status also counts as failure.
    return state < 0 || state == ring_failing || state == ring_aborted;
}

}  // namespace disc::iso_library
