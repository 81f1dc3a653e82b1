#include "playback/mpeg_player.h"

#include <cmath>
#include <system_error>
#include <vector>

namespace playback {

TMPEGPlayer::~TMPEGPlayer() { Stop(); }

void TMPEGPlayer::LoadFile(const std::string& path) {
    Stop();
    decoder_ = std::make_unique<audio::Mpg123Decoder>(path);
}

audio::WaveFormat TMPEGPlayer::Format() const {
    return decoder_ ? decoder_->format() : audio::WaveFormat{};
}

void TMPEGPlayer::SetOutput(std::unique_ptr<WaveOutput> output) { output_ = std::move(output); }

void TMPEGPlayer::Play() {
    if (!decoder_ || !output_ || thread_.joinable()) return;
    stop_ = false;
    failure_.reset();
    playing_ = true;
    started_ = std::chrono::steady_clock::now();
    try {
        thread_ = std::thread([this] { decode_to_output(); });
    } catch (const std::system_error&) {
        playing_ = false;
        throw std::runtime_error("TMPEGPlayer: Thread creation failed.");
    }
}

void TMPEGPlayer::decode_to_output() {
    try {
        std::vector<unsigned char> block(decoder_->block_size());
        while (!stop_.load(std::memory_order_relaxed)) {
            const std::size_t filled = decoder_->decode(block);
            if (filled == 0) {
                output_->drain();
                break;
            }
            output_->play({block.data(), filled});
        }
        if (stop_) output_->discard();
    } catch (const std::exception& error) {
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
    if (!decoder_ || decoder_->format().rate <= 0) return 0;
    return static_cast<int>(
        std::lround(static_cast<double>(decoder_->estimated_samples()) / static_cast<double>(decoder_->format().rate)));
}

int TMPEGPlayer::Bitrate() const { return decoder_ ? decoder_->bitrate() : 0; }

void TMPEGPlayer::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    playing_ = false;
}

std::optional<std::string> TMPEGPlayer::Failure() const {
    if (IsPlaying()) return std::nullopt;
    return failure_;
}

}  // namespace playback
