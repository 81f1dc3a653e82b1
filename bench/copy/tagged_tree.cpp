// Writes a tree of songs as a library holds them for the device-profile bench:
// ALBUMS folders of 10 songs, each an ID3v2.4 tag (text frames, a recording
// time and the album's cover: a 1000 x 1000 progressive JPEG of about 150 kB,
// noisy like a photo) followed by 3 to 6 MB of stand-in audio.
// Usage: tagged_tree FOLDER [ALBUMS] (default 12 albums).
#include <turbojpeg.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Splits a size into four bytes of 7 bits each, with the high bit clear, as ID3v2.4 stores sizes;
// e.g. 300 gives 0, 0, 2, 44 (300 >> 7 = 2, 300 & 0x7F = 44).
std::string syncsafe(std::uint32_t value) {
    return {static_cast<char>((value >> 21) & 0x7F), static_cast<char>((value >> 14) & 0x7F),
            static_cast<char>((value >> 7) & 0x7F), static_cast<char>(value & 0x7F)};
}

// A frame is its four-letter id, the body size (header excluded), two zero flag bytes, then the
// body.
std::string frame(const std::string& id, const std::string& body) {
    return id + syncsafe(static_cast<std::uint32_t>(body.size())) + std::string(2, '\0') + body;
}

std::string text(const std::string& id, const std::string& value) {
    return frame(id, '\x03' + value);  // UTF-8
}

// Each channel is a diagonal gradient, (x * (c + 1) + y) / 12 % 200, plus noise of 0 to 40, so
// values stay within 0..239 and fit a byte; e.g. x = 24, y = 0, c = 0 gives 2 plus noise.
std::string cover(std::mt19937& random) {
    constexpr int side = 1000;
    std::vector<unsigned char> pixels(side * side * 3);
    std::uniform_int_distribution<int> noise(0, 40);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[(y * side + x) * 3 + c] = static_cast<unsigned char>((x * (c + 1) + y) / 12 % 200 + noise(random));
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // A pitch of 0 means rows packed at side * 3 bytes; TurboJPEG allocates `out` because it
    // starts null, so it is released with tjFree once copied into the string.
    if (tjCompress2(encoder, pixels.data(), side, 0, side, TJPF_RGB, &out, &size, TJSAMP_420, 85, TJFLAG_PROGRESSIVE) != 0)
        throw std::runtime_error(tjGetErrorStr2(encoder));
    std::string jpeg(reinterpret_cast<const char*>(out), size);
    tjFree(out);
    tjDestroy(encoder);
    return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tagged_tree FOLDER [ALBUMS]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int albums = argc > 2 ? std::stoi(argv[2]) : 12;
    // A fixed seed gives the same tree on every run for the same album count; cover noise and tail
    // bytes draw from this one generator, so their order matters.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int album = 1; album <= albums; ++album) {
        const std::string name = "Album " + std::to_string(album);
        // Albums share four artist folders by album % 4; e.g. albums 4 and 8 both land under
        // Artist 0.
        const std::filesystem::path folder = root / ("Artist " + std::to_string(album % 4)) / name;
        std::filesystem::create_directories(folder);
        // Built once per album and repeated in each of its ten tracks.
        const std::string picture = frame("APIC", std::string("\0image/jpeg\0\x03\0", 14) + cover(random));
        for (int track = 1; track <= 10; ++track) {
            const std::string title = "Chanson numéro " + std::to_string(track);
            const std::string frames = text("TIT2", title) + text("TPE1", "Artiste " + std::to_string(album % 4)) +
                                       text("TALB", name) + text("TRCK", std::to_string(track)) +
                                       text("TDRC", "2019-05-06") + text("TSOP", "Artiste") + picture;
            std::string song = "ID3\x04" + std::string(2, '\0') + syncsafe(static_cast<std::uint32_t>(frames.size())) + frames;
            // Zero bytes pad the audio to 3 + (album * 7 + track * 3) % 4 MB; album 1, track 1
            // gives 10 % 4 = 2, hence 5 MB. Only the last 4096 bytes are then made random.
            song.resize(song.size() + (3 + (album * 7 + track * 3) % 4) * 1'000'000);
            for (std::size_t i = song.size() - 4096; i < song.size(); ++i) song[i] = static_cast<char>(byte(random));
            std::ofstream(folder / (std::to_string(track) + " - " + title + ".mp3"), std::ios::binary) << song;
        }
    }
    return 0;
}
