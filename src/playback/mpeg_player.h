#pragma once
// The internal MP3 player: one file, decoded on a thread of its own into a
// wave output. The caller polls it; no call blocks except Stop.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>

#include "audio/mpg123_decoder.h"
#include "playback/wave_output.h"

namespace playback {

// The file itself cannot be opened.
struct FileOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file holds nothing the decoder can play.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TMPEGPlayer {
public:
    TMPEGPlayer() = default;
    ~TMPEGPlayer();  // stops the player if it still plays
    TMPEGPlayer(const TMPEGPlayer&) = delete;
    TMPEGPlayer& operator=(const TMPEGPlayer&) = delete;

    // Opens the file and reads its first frame header. Throws FileOpenError
    // ("Cannot open file ...") or DecodeError.
    void LoadFile(const std::string& path);
    // The format the output must take: channels and rate of the first frame.
    audio::WaveFormat Format() const;
    void SetOutput(std::unique_ptr<WaveOutput> output);

    // Starts decoding on a new thread. Throws "TMPEGPlayer: Thread creation
    // failed." when no thread can be made.
    void Play();
    // From Play until the file has ended or Stop ended it.
    bool IsPlaying() const { return playing_.load(std::memory_order_acquire); }
    // Whole seconds since Play, by the clock (0 before).
    int Position() const;
    // Playing time in whole seconds, rounded.
    int Length() const;
    // The first frame's bit rate in bits per second.
    int Bitrate() const;
    // Asks the decoder thread to stop and waits until it has.
    void Stop();

    // Why decoding ended early, once IsPlaying is false.
    std::optional<std::string> Failure() const;

private:
    void decode_to_output(std::stop_token stop);

    std::optional<audio::Mpg123Decoder> decoder_;
    std::unique_ptr<WaveOutput> output_;
    std::jthread thread_;
    std::atomic<bool> playing_{false};
    std::optional<std::chrono::steady_clock::time_point> started_;
    std::optional<std::string> failure_;  // written by the decoder thread before playing_ turns false
};

}  // namespace playback
