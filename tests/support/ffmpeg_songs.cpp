/*
 * Builds short test songs by running the ffmpeg program at a fixed path, always inside the song's
 * folder. make_ffmpeg_song puts one command line together in this order: a generated audio source,
 * an optional cover picture attached as a picture stream, the channel count and encoder, the
 * common tags, the caller's extra options, then the output file. run_ffmpeg adds quiet,
 * overwriting options in front and turns a nonzero exit into an exception carrying ffmpeg's error
 * output.
 */
#include "ffmpeg_songs.h"

#include <stdexcept>

#include "program_run.h"

namespace testing_support {
namespace {

const std::filesystem::path ffmpeg = "/usr/bin/ffmpeg";

void run_ffmpeg(const TempDir& folder, std::vector<std::string> arguments) {
    // "-y" lets a test remake a file of the same name, and the error log level leaves only the
    // failure reason in run.err.
    arguments.insert(arguments.begin(), {"-hide_banner", "-loglevel", "error", "-y"});
    const ProgramRun run = run_program(ffmpeg, arguments, folder.path());
    if (run.exit_code != 0) throw std::runtime_error("ffmpeg failed: " + run.err);
}

}  // namespace

std::string ffmpeg_missing() {
    return std::filesystem::exists(ffmpeg) ? std::string() : "ffmpeg (Debian package ffmpeg) makes the test songs";
}

std::filesystem::path make_ffmpeg_song(const TempDir& folder, const FfmpegSong& song) {
    const std::string length = ":duration=" + std::to_string(song.seconds);
    // The tone in each channel itself: a mono tone spread over two channels would be 3 dB quieter in each.
    std::string tone;
    // One expression per channel, joined by "|": two channels at amplitude 0.5 give
    // "0.500000*sin(2*PI*1000*t)|0.500000*sin(2*PI*1000*t)".
    for (int channel = 0; channel < song.channels; ++channel)
        tone += (channel ? "|" : "") + std::to_string(song.amplitude) + "*sin(2*PI*1000*t)";
    // Any amplitude of 0 or below takes the fixed 440 Hz sine, the only branch that uses `length`.
    const std::string source =
        song.amplitude > 0 ? "aevalsrc=" + tone + ":s=" + std::to_string(song.rate) + ":d=" + std::to_string(song.seconds)
                           : "sine=frequency=440:sample_rate=" + std::to_string(song.rate) + length;
    std::vector<std::string> arguments{"-f", "lavfi", "-i", source};
    if (song.cover) {
        const std::filesystem::path cover = folder / song.cover_name;
        // The picture is made once per folder and cover name, so songs sharing a folder reuse one
        // file.
        if (!std::filesystem::exists(cover))
            run_ffmpeg(folder, {"-f", "lavfi", "-i", "color=c=red:s=" + song.cover_size, "-frames:v", "1",
                                cover.string()});
        // Both inputs are mapped and the picture is copied unencoded, marked as the attached
        // cover.
        arguments.insert(arguments.end(), {"-i", cover.string(), "-map", "0", "-map", "1", "-c:v", "copy",
                                           "-disposition:v", "attached_pic"});
    }
    arguments.insert(arguments.end(), {"-ac", std::to_string(song.channels), "-c:a", song.encoder});
    for (const auto& [key, value] : ffmpeg_song_tags)
        arguments.insert(arguments.end(), {"-metadata", key + "=" + (key == "album" && !song.album.empty() ? song.album : value)});
    // Extra options sit after the tags and before the output name, so ffmpeg applies them to the
    // output.
    arguments.insert(arguments.end(), song.extra.begin(), song.extra.end());
    const std::filesystem::path file = folder / song.name;
    arguments.push_back(file.string());
    run_ffmpeg(folder, arguments);
    return file;
}

}  // namespace testing_support
