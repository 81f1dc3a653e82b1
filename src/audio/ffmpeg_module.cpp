#include "audio/ffmpeg_module.h"

#include <dlfcn.h>

#include "platform/executable_path.h"

namespace audio {
namespace {

constexpr const char* module_name = "libtrackferry_ffmpeg.so";

Result<const SongDecoding*> load() {
    void* module = ::dlopen((platform::executable_path().parent_path() / module_name).c_str(), RTLD_NOW);
    if (module == nullptr) module = ::dlopen(module_name, RTLD_NOW);
    if (module == nullptr) return Failure{Failure::Kind::Library, std::string("FFmpeg: ") + ::dlerror()};
    // Kept loaded for the program's life: its decoders may be in use anywhere.
    const auto entry = reinterpret_cast<SongDecodingEntry>(::dlsym(module, song_decoding_entry));
    if (entry == nullptr) return Failure{Failure::Kind::Library, std::string("FFmpeg: ") + ::dlerror()};
    return entry();
}

}  // namespace

Result<const SongDecoding*> song_decoding() {
    static const Result<const SongDecoding*> decoding = load();  // once, by whichever thread asks first
    return decoding;
}

}  // namespace audio
