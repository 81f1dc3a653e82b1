/*
 * Stands a WAV file in for the sound device: the destination creates the file at its first open,
 * fixes the format there, and rewrites the 44-byte header after every append; each output it opens
 * appends through it and sleeps to keep real-time pace. Outputs hold a reference, so the
 * destination must outlive them.
 */
#include "playback/wav_file_output.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <thread>

namespace playback {
namespace {

// Samples are copied to the file without byte swapping, and WAV stores them little-endian, so
// other machines fail to build.
static_assert(std::endian::native == std::endian::little, "WAV samples are written in the machine's byte order");

constexpr std::uint32_t header_bytes = 44;
constexpr int bytes_per_sample = 2;

void put_u32(char* at, std::uint32_t value) {
    // Lowest byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put_u16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

std::string describe(audio::WaveFormat format) {
    const std::string channels = format.channels == 1   ? "mono"
                                 : format.channels == 2 ? "stereo"
                                                        : std::to_string(format.channels) + " channels";
    return std::to_string(format.rate) + " Hz " + channels;
}

// Writes into the destination's file, no faster than the sound would be heard.
class WavFileOutput : public WaveOutput {
public:
    WavFileOutput(WavFileDestination& destination, audio::WaveFormat format)
        : destination_(destination),
          bytes_per_second_(static_cast<double>(format.rate) * format.channels * bytes_per_sample),
          start_(std::chrono::steady_clock::now()) {}

    void play(std::span<const unsigned char> samples) override {
        destination_.append(samples);
        written_ += samples.size();
        // Sleeps until the start time plus the playing time of everything written, not a fixed
        // delay per call, so pacing does not drift: 352800 bytes at 176400 per second wake two
        // seconds after start.
        std::this_thread::sleep_until(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(written_ / bytes_per_second_)));
    }
    // Each write waits until it would have been heard, so nothing is pending.
    void drain() override {}
    void discard() override {}

private:
    WavFileDestination& destination_;
    double bytes_per_second_;
    std::chrono::steady_clock::time_point start_;
    double written_ = 0;
};

}  // namespace

WavFileDestination::WavFileDestination(std::filesystem::path file) : path_(std::move(file)) {}

std::unique_ptr<WaveOutput> WavFileDestination::open(audio::WaveFormat format) {
    // Only the first open truncates the file; later opens must match its format.
    if (!format_) {
        file_.open(path_, std::ios::binary | std::ios::trunc);
        if (!file_) throw OutputError("Cannot write the WAV file " + path_.string());
        format_ = format;
        write_header();
    } else if (*format_ != format) {
        throw OutputError("The WAV file " + path_.string() + " holds " + describe(*format_) + ", not " +
                          describe(format));
    }
    return std::make_unique<WavFileOutput>(*this, format);
}

void WavFileDestination::write_header() {
    const auto block_align = static_cast<std::uint16_t>(format_->channels * bytes_per_sample);
    std::array<char, header_bytes> header{};
    auto* h = header.data();
    std::copy_n("RIFF", 4, h);
    // The RIFF size counts all bytes after its first eight: 36 plus the data.
    put_u32(h + 4, header_bytes - 8 + data_bytes_);
    std::copy_n("WAVEfmt ", 8, h + 8);
    put_u32(h + 16, 16);
    put_u16(h + 20, 1);  // PCM
    put_u16(h + 22, static_cast<std::uint16_t>(format_->channels));
    put_u32(h + 24, static_cast<std::uint32_t>(format_->rate));
    put_u32(h + 28, static_cast<std::uint32_t>(format_->rate) * block_align);
    put_u16(h + 32, block_align);
    put_u16(h + 34, 8 * bytes_per_sample);
    std::copy_n("data", 4, h + 36);
    put_u32(h + 40, data_bytes_);
    file_.seekp(0);
    file_.write(header.data(), header.size());
    // Returns to the end so the next append lands after the data.
    file_.seekp(0, std::ios::end);
}

void WavFileDestination::append(std::span<const unsigned char> samples) {
    // Keeps header plus data within 32 bits so neither size field wraps; written as a subtraction
    // so the check itself cannot overflow.
    if (samples.size() > std::numeric_limits<std::uint32_t>::max() - header_bytes - data_bytes_)
        throw OutputError("The WAV file " + path_.string() + " is full (4 GiB)");
    file_.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    data_bytes_ += static_cast<std::uint32_t>(samples.size());
    // Rewriting the header each time keeps its sizes matching the data written so far.
    write_header();
    file_.flush();
    if (!file_) throw OutputError("Cannot write the WAV file " + path_.string());
}

}  // namespace playback
