#include "audio/ffmpeg_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/executable_path.h"

namespace audio {
namespace {

constexpr const char* module_name = "libtrackferry_ffmpeg.so";

// The folders the loader searches for the program's own libraries (its
// run path among them). Asked for by name, because a plain dlopen searches
// the run path of whoever calls it, and a sanitizer's dlopen is not the program.
std::vector<std::filesystem::path> program_library_folders() {
    void* program = ::dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size;
    if (program == nullptr || ::dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    if (!info || ::dlinfo(program, RTLD_DI_SERINFOSIZE, info.get()) != 0 ||
        ::dlinfo(program, RTLD_DI_SERINFO, info.get()) != 0)
        return {};
    std::vector<std::filesystem::path> folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

// Beside the running program first: where the build and an installation put it.
std::vector<std::filesystem::path> module_places() {
    std::vector<std::filesystem::path> places{platform::executable_path().parent_path() / module_name};
    for (const std::filesystem::path& folder : program_library_folders()) places.push_back(folder / module_name);
    return places;
}

Result<const SongDecoding*> load() {
    void* module = nullptr;
    for (const std::filesystem::path& place : module_places()) {
        if ((module = ::dlopen(place.c_str(), RTLD_NOW)) != nullptr) break;
    }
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
