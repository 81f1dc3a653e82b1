#pragma once
// Short songs of every format a device may not play, made by FFmpeg's own
// encoders: a sine tone with tags, and a cover where the container holds one.

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace testing_support {

struct FfmpegSong {
    std::string name;      // the file's name, its extension choosing the container
    std::string encoder;   // FFmpeg's encoder: flac, libvorbis, libopus, aac, pcm_s16le, wmav2
    double seconds = 2;
    int rate = 44'100;
    int channels = 2;
    bool cover = false;    // a red front cover
    double amplitude = 0;  // of a 1 kHz tone in every channel, 1 being full scale; 0: FFmpeg's 440 Hz sine (1/8)
    std::string album = {};  // instead of the common one
    std::vector<std::string> extra = {};  // more of FFmpeg's output options
    std::string cover_name = "cover.jpg";  // the cover's file, its extension choosing the picture's format
    std::string cover_size = "64x64";
};

// The tags every song gets.
inline const std::vector<std::pair<std::string, std::string>> ffmpeg_song_tags = {
    {"title", "Tone Poem"}, {"artist", "The Sines"}, {"album", "Frequencies"}, {"album_artist", "Various"},
    {"date", "2004"},       {"genre", "Ambient"},    {"track", "3/12"},        {"disc", "1/2"},
    {"comment", "made by FFmpeg"}};

// Why FFmpeg cannot make songs here; empty when it can.
std::string ffmpeg_missing();

// Makes the song in `folder` and returns its path.
std::filesystem::path make_ffmpeg_song(const TempDir& folder, const FfmpegSong& song);

}  // namespace testing_support
