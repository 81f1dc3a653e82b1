/*
 * Owns one decoder and one output and runs the decoding on a jthread. The caller loads a file,
 * sets an output, calls Play, then polls IsPlaying, Position and Failure. The thread writes
 * failure_ before it clears playing_ with release order, and IsPlaying reads with acquire order,
 * so Failure sees the thread's text once playing has ended. Stop asks the thread to stop and joins
 * it, and LoadFile and the destructor call it first.
 */
#include "playback/mpeg_player.h"

#include <cmath>
#include <system_error>

namespace playback {

TMPEGPlayer::~TMPEGPlayer() { Stop(); }

void TMPEGPlayer::LoadFile(const std::string& path) {
    // The old thread must be joined before the decoder it reads from is replaced.
    Stop();
    decoder_.reset();
    audio::Result<audio::Mpg123Decoder> opened = audio::Mpg123Decoder::open(path);
    if (opened) {
        decoder_.emplace(*std::move(opened));
        return;
    }
    const audio::Failure& failure = *opened.failure();  // opening is never stopped
    switch (failure.kind) {
        case audio::Failure::Kind::File:
            throw FileOpenError("Cannot open file " + path + ": " + failure.text);
        case audio::Failure::Kind::NotAudio:
            throw DecodeError("No MPEG audio frame found in " + path);
        case audio::Failure::Kind::Library:
            // Library errors leave the switch and reach the DecodeError below, which carries the
            // library's own text.
            break;
    }
    throw DecodeError(failure.text);
}

audio::WaveFormat TMPEGPlayer::Format() const {
    return decoder_ ? decoder_->format() : audio::WaveFormat{};
}

void TMPEGPlayer::SetOutput(std::unique_ptr<WaveOutput> output) { output_ = std::move(output); }

void TMPEGPlayer::Play() {
    // Needs both a decoder and an output, and does nothing while a thread is still joinable, even
    // one that has finished but was not yet joined.
    if (!decoder_ || !output_ || thread_.joinable()) return;
    failure_.reset();
    playing_ = true;
    started_ = std::chrono::steady_clock::now();
    try {
        thread_ = std::jthread([this](std::stop_token stop) { decode_to_output(stop); });
    } catch (const std::system_error&) {
        playing_ = false;
        throw std::runtime_error("TMPEGPlayer: Thread creation failed.");
    }
}

void TMPEGPlayer::decode_to_output(std::stop_token stop) {
    try {
        const audio::Result<audio::Done> played = decoder_->decode_to_end(
            stop, [this](std::span<const unsigned char> block) -> audio::Result<audio::Done> {
                output_->play(block);
                return audio::Done{};
            });
        // After playing to the end the device is drained so the rest is heard; after a stop its
        // buffer is thrown away.
        if (played) {
            output_->drain();
        } else if (played.stopped()) {
            output_->discard();
        } else {
            failure_ = played.error();
        }
    } catch (const std::exception& error) {  // the output's own failure
        failure_ = error.what();
    }
    playing_.store(false, std::memory_order_release);
}

int TMPEGPlayer::Position() const {
    if (!started_) return 0;
    const auto elapsed = std::chrono::steady_clock::now() - *started_;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

int TMPEGPlayer::Length() const {
    // For example, 1 323 000 samples at 44100 Hz give 30 seconds; a rate of zero or below gives 0
    // instead of dividing.
    if (!decoder_ || decoder_->format().rate <= 0) return 0;
    return static_cast<int>(
        std::lround(static_cast<double>(decoder_->estimated_samples()) / static_cast<double>(decoder_->format().rate)));
}

int TMPEGPlayer::Bitrate() const { return decoder_ ? decoder_->bitrate() : 0; }

void TMPEGPlayer::Stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    playing_ = false;
}

std::optional<std::string> TMPEGPlayer::Failure() const {
    if (IsPlaying()) return std::nullopt;
    return failure_;
}

}  // namespace playback
