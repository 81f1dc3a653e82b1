// FFmpeg wrapped once, in a module of its own (see song_decoder.h): one owner
// for the format context, the codec context and the resampler, every call
// that can fail checked, allocations included, every failure a result
// carrying FFmpeg's own message. Errors FFmpeg passes by while decoding are
// kept with the decoder that met them, in FFmpeg's words, not logged.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "audio/song_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace audio {
namespace {

// Rates MPEG-1 Layer III carries; any other is resampled to the first.
constexpr int mp3_rates[] = {44'100, 48'000, 32'000};

// FFmpeg's own words for `code`, after what failed (alone for the file: the kind says it).
Failure av_failure(Failure::Kind kind, const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    if (kind == Failure::Kind::File) return {kind, text};
    return {kind, std::string(what) + ": " + text};
}

Failure library_failure(const char* what, int code) {
    return av_failure(Failure::Kind::Library, what, code);
}

// Where FFmpeg's log goes: to the first error of the decoder that works on
// this thread (FFmpeg decodes audio on the calling thread), else nowhere.
thread_local std::string* errors_here = nullptr;

void keep_first_error(void* context, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR || errors_here == nullptr || !errors_here->empty()) return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    if (line.empty()) return;
    // Who said it: "flac: invalid residual".
    const AVClass* const* kind = static_cast<const AVClass* const*>(context);
    if (kind != nullptr && *kind != nullptr && (*kind)->item_name != nullptr)
        line = std::string((*kind)->item_name(context)) + ": " + line;
    *errors_here = std::move(line);
}

// Sends FFmpeg's errors to `errors` while it lives.
class ErrorsTo {
public:
    explicit ErrorsTo(std::string& errors) : before_(errors_here) { errors_here = &errors; }
    ~ErrorsTo() { errors_here = before_; }
    ErrorsTo(const ErrorsTo&) = delete;
    ErrorsTo& operator=(const ErrorsTo&) = delete;

private:
    std::string* before_;
};

// The length the container or the stream states; none when FFmpeg guessed it from the bit rate.
double stated_seconds_of(const AVFormatContext* format, const AVStream* stream) {
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) return 0;
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        return static_cast<double>(format->duration) / AV_TIME_BASE;
    return 0;
}

class FfmpegDecoder : public SongDecoder {
public:
    FfmpegDecoder() = default;
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;
    ~FfmpegDecoder() override {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        swr_free(&resampler_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    Result<Done> open_codec(const std::filesystem::path& file);
    Result<Done> open_resampler();
    void read_tags();

    int sample_rate() const override { return out_rate_; }
    int channels() const override { return out_channels_; }
    const SourceTags& tags() const override { return tags_; }
    Result<std::size_t> read(std::vector<float>& samples) override;
    double stated_seconds() const override { return stated_seconds_of(format_, format_->streams[stream_]); }
    const std::string& passed_error() const override { return passed_error_; }

private:
    Result<std::size_t> decode(std::vector<float>& samples);
    // Passes by a packet or frame that cannot be decoded, keeping why when FFmpeg logged nothing.
    void pass_by(int code);
    Result<Done> next_packet();
    Result<Done> convert_frame(std::vector<float>& samples, bool flushing);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    int out_rate_ = 0;
    int out_channels_ = 0;
    SourceTags tags_;
    std::string passed_error_;
    bool input_done_ = false;
    bool decoder_done_ = false;
};

Result<Done> FfmpegDecoder::open_codec(const std::filesystem::path& file) {
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (packet_ == nullptr || frame_ == nullptr)
        return library_failure("cannot be decoded", AVERROR(ENOMEM));
    if (const int code = avformat_open_input(&format_, file.c_str(), nullptr, nullptr); code < 0) {
        // That it is a regular file was checked: only a permission fails on the file itself; else its
        // bytes are no audio FFmpeg knows, or end before its header does.
        const bool refused = code == AVERROR(EACCES) || code == AVERROR(EPERM);
        return av_failure(refused ? Failure::Kind::File : Failure::Kind::NotAudio, "cannot be opened", code);
    }
    if (const int code = avformat_find_stream_info(format_, nullptr); code < 0)
        return av_failure(Failure::Kind::NotAudio, "cannot be read", code);
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream_ < 0) return av_failure(Failure::Kind::NotAudio, "holds no audio", stream_);
    codec_ = avcodec_alloc_context3(codec);
    if (codec_ == nullptr) return library_failure("cannot be decoded", AVERROR(ENOMEM));
    if (const int code = avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
        code < 0)
        return library_failure("cannot be decoded", code);
    if (const int code = avcodec_open2(codec_, codec, nullptr); code < 0)
        return library_failure("cannot be decoded", code);
    return Done{};
}

Result<Done> FfmpegDecoder::open_resampler() {
    const int rate = codec_->sample_rate;
    out_rate_ = std::find(std::begin(mp3_rates), std::end(mp3_rates), rate) != std::end(mp3_rates)
                    ? rate
                    : mp3_rates[0];
    AVChannelLayout in_layout{};
    int code = 0;
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in_layout, codec_->ch_layout.nb_channels);
    } else {
        code = av_channel_layout_copy(&in_layout, &codec_->ch_layout);
    }
    out_channels_ = in_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, out_channels_);
    if (code >= 0)
        code = swr_alloc_set_opts2(&resampler_, &out_layout, AV_SAMPLE_FMT_FLT, out_rate_, &in_layout,
                                   codec_->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (code >= 0) code = swr_init(resampler_);
    if (code < 0) return library_failure("cannot be resampled", code);
    return Done{};
}

void FfmpegDecoder::read_tags() {
    const AVStream* audio = format_->streams[stream_];
    // Ogg keeps its comments with the stream, the other containers with the file.
    const auto value = [&](const char* key) -> std::string {
        for (const AVDictionary* dictionary : {format_->metadata, audio->metadata}) {
            if (const AVDictionaryEntry* entry = av_dict_get(dictionary, key, nullptr, 0))
                return entry->value;
        }
        return {};
    };
    tags_.title = value("title");
    tags_.artist = value("artist");
    tags_.album = value("album");
    tags_.album_artist = value("album_artist");
    tags_.year = value("date");
    if (tags_.year.empty()) tags_.year = value("year");
    tags_.genre = value("genre");
    tags_.comment = value("comment");
    tags_.track = value("track");
    tags_.disc = value("disc");
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVStream* stream = format_->streams[i];
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0 || stream->attached_pic.size <= 0)
            continue;
        tags_.picture.assign(reinterpret_cast<const char*>(stream->attached_pic.data),
                             static_cast<std::size_t>(stream->attached_pic.size));
        tags_.picture_mime = stream->codecpar->codec_id == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg";
        break;
    }
}

Result<std::size_t> FfmpegDecoder::read(std::vector<float>& samples) {
    const ErrorsTo errors(passed_error_);
    return decode(samples);
}

void FfmpegDecoder::pass_by(int code) {
    if (passed_error_.empty()) passed_error_ = library_failure("cannot be decoded", code).text;
}

Result<std::size_t> FfmpegDecoder::decode(std::vector<float>& samples) {
    samples.clear();
    while (samples.empty()) {
        const int received = avcodec_receive_frame(codec_, frame_);
        if (received == 0) {
            if (Result<Done> converted = convert_frame(samples, false); !converted) return converted.unmade();
            continue;
        }
        if (received == AVERROR_EOF) {
            // What the resampler still holds, then the end.
            if (decoder_done_) return std::size_t{0};
            decoder_done_ = true;
            if (Result<Done> converted = convert_frame(samples, true); !converted) return converted.unmade();
            continue;
        }
        if (received == AVERROR_INVALIDDATA) {
            pass_by(received);
            continue;
        }
        if (received != AVERROR(EAGAIN)) return library_failure("cannot be decoded", received);
        if (input_done_) return std::size_t{0};
        if (Result<Done> sent = next_packet(); !sent) return sent.unmade();
    }
    return samples.size() / static_cast<std::size_t>(out_channels_);
}

// Hands the decoder the song's next packet, or the end of its packets.
Result<Done> FfmpegDecoder::next_packet() {
    const int got = av_read_frame(format_, packet_);
    if (got == AVERROR_EOF) {
        input_done_ = true;
        if (const int code = avcodec_send_packet(codec_, nullptr); code < 0)
            return library_failure("cannot be decoded", code);
        return Done{};
    }
    if (got < 0) return library_failure("cannot be read", got);
    int sent = 0;
    if (packet_->stream_index == stream_) sent = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    // A damaged packet is passed by, as players do; the rest of the song still plays.
    if (sent == AVERROR_INVALIDDATA) pass_by(sent);
    if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
        return library_failure("cannot be decoded", sent);
    return Done{};
}

Result<Done> FfmpegDecoder::convert_frame(std::vector<float>& samples, bool flushing) {
    const int in_count = flushing ? 0 : frame_->nb_samples;
    const int room = swr_get_out_samples(resampler_, in_count);
    if (room < 0) return library_failure("cannot be resampled", room);
    if (room == 0) return Done{};
    samples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(out_channels_));
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const int made = swr_convert(
        resampler_, &out, room,
        flushing ? nullptr : const_cast<const std::uint8_t**>(frame_->extended_data), in_count);
    if (!flushing) av_frame_unref(frame_);
    if (made < 0) return library_failure("cannot be resampled", made);
    samples.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(out_channels_));
    return Done{};
}

class FfmpegDecoding : public SongDecoding {
public:
    FfmpegDecoding() { av_log_set_callback(keep_first_error); }

    Result<std::unique_ptr<SongDecoder>> open(const std::filesystem::path& file) const override {
        auto decoder = std::make_unique<FfmpegDecoder>();
        if (Result<Done> opened = decoder->open_codec(file); !opened) return opened.unmade();
        if (Result<Done> ready = decoder->open_resampler(); !ready) return ready.unmade();
        decoder->read_tags();
        return std::unique_ptr<SongDecoder>(std::move(decoder));
    }
    unsigned version() const override { return avcodec_version(); }
};

}  // namespace
}  // namespace audio

extern "C" const audio::SongDecoding* trackferry_song_decoding() {
    static const audio::FfmpegDecoding decoding;
    return &decoding;
}
