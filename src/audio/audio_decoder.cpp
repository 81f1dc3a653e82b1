#include "audio/audio_decoder.h"

#include <algorithm>
#include <cstdint>

#include "platform/regular_file.h"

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

}  // namespace

struct AudioDecoder::Libraries {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;

    ~Libraries() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

AudioDecoder::AudioDecoder() : av_(std::make_unique<Libraries>()) {}
AudioDecoder::AudioDecoder(AudioDecoder&&) noexcept = default;
AudioDecoder::~AudioDecoder() = default;

Result<AudioDecoder> AudioDecoder::open(const std::filesystem::path& file) {
    // FFmpeg would wait on a pipe or device under a song's name for ever: refused first.
    if (const std::error_code refused = platform::regular_file_check(file))
        return Failure{Failure::Kind::File, refused.message()};
    AudioDecoder decoder;
    if (Result<Done> opened = decoder.open_codec(file); !opened) return opened.unmade();
    if (Result<Done> ready = decoder.open_resampler(); !ready) return ready.unmade();
    decoder.read_tags();
    return decoder;
}

Result<Done> AudioDecoder::open_codec(const std::filesystem::path& file) {
    Libraries& av = *av_;
    av.packet = av_packet_alloc();
    av.frame = av_frame_alloc();
    if (av.packet == nullptr || av.frame == nullptr)
        return library_failure("cannot be decoded", AVERROR(ENOMEM));
    if (const int code = avformat_open_input(&av.format, file.c_str(), nullptr, nullptr); code < 0) {
        // That it is a regular file was checked: only a permission fails on the file itself; else its
        // bytes are no audio FFmpeg knows, or end before its header does.
        const bool refused = code == AVERROR(EACCES) || code == AVERROR(EPERM);
        return av_failure(refused ? Failure::Kind::File : Failure::Kind::NotAudio, "cannot be opened", code);
    }
    if (const int code = avformat_find_stream_info(av.format, nullptr); code < 0)
        return av_failure(Failure::Kind::NotAudio, "cannot be read", code);
    const AVCodec* codec = nullptr;
    av.stream = av_find_best_stream(av.format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (av.stream < 0) return av_failure(Failure::Kind::NotAudio, "holds no audio", av.stream);
    av.codec = avcodec_alloc_context3(codec);
    if (av.codec == nullptr) return library_failure("cannot be decoded", AVERROR(ENOMEM));
    if (const int code = avcodec_parameters_to_context(av.codec, av.format->streams[av.stream]->codecpar);
        code < 0)
        return library_failure("cannot be decoded", code);
    if (const int code = avcodec_open2(av.codec, codec, nullptr); code < 0)
        return library_failure("cannot be decoded", code);
    return Done{};
}

Result<Done> AudioDecoder::open_resampler() {
    Libraries& av = *av_;
    const int rate = av.codec->sample_rate;
    out_rate_ = std::find(std::begin(mp3_rates), std::end(mp3_rates), rate) != std::end(mp3_rates)
                    ? rate
                    : mp3_rates[0];
    AVChannelLayout in_layout{};
    int code = 0;
    if (av.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in_layout, av.codec->ch_layout.nb_channels);
    } else {
        code = av_channel_layout_copy(&in_layout, &av.codec->ch_layout);
    }
    out_channels_ = in_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, out_channels_);
    if (code >= 0)
        code = swr_alloc_set_opts2(&av.resampler, &out_layout, AV_SAMPLE_FMT_FLT, out_rate_, &in_layout,
                                   av.codec->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (code >= 0) code = swr_init(av.resampler);
    if (code < 0) return library_failure("cannot be resampled", code);
    return Done{};
}

void AudioDecoder::read_tags() {
    const AVStream* audio = av_->format->streams[av_->stream];
    // Ogg keeps its comments with the stream, the other containers with the file.
    const auto value = [&](const char* key) -> std::string {
        for (const AVDictionary* dictionary : {av_->format->metadata, audio->metadata}) {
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
    for (unsigned i = 0; i < av_->format->nb_streams; ++i) {
        const AVStream* stream = av_->format->streams[i];
        if ((stream->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0 || stream->attached_pic.size <= 0)
            continue;
        tags_.picture.assign(reinterpret_cast<const char*>(stream->attached_pic.data),
                             static_cast<std::size_t>(stream->attached_pic.size));
        tags_.picture_mime = stream->codecpar->codec_id == AV_CODEC_ID_PNG ? "image/png" : "image/jpeg";
        break;
    }
}

Result<Done> AudioDecoder::decode_to_end(std::stop_token stop, const TakeBlock& take) {
    std::vector<float> samples;
    for (;;) {
        if (stop.stop_requested()) return Stopped{};
        const Result<std::size_t> got = read(samples);
        if (!got) return got.unmade();
        if (*got == 0) return Done{};
        if (Result<Done> taken = take(samples); !taken) return taken.unmade();
    }
}

Result<std::size_t> AudioDecoder::read(std::vector<float>& samples) {
    samples.clear();
    while (samples.empty()) {
        const int received = avcodec_receive_frame(av_->codec, av_->frame);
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
        if (received != AVERROR(EAGAIN)) return library_failure("cannot be decoded", received);
        if (input_done_) return std::size_t{0};
        if (Result<Done> sent = next_packet(); !sent) return sent.unmade();
    }
    return samples.size() / static_cast<std::size_t>(out_channels_);
}

// Hands the decoder the song's next packet, or the end of its packets.
Result<Done> AudioDecoder::next_packet() {
    const int got = av_read_frame(av_->format, av_->packet);
    if (got == AVERROR_EOF) {
        input_done_ = true;
        if (const int code = avcodec_send_packet(av_->codec, nullptr); code < 0)
            return library_failure("cannot be decoded", code);
        return Done{};
    }
    if (got < 0) return library_failure("cannot be read", got);
    int sent = 0;
    if (av_->packet->stream_index == av_->stream) sent = avcodec_send_packet(av_->codec, av_->packet);
    av_packet_unref(av_->packet);
    // A damaged packet is passed by, as players do; the rest of the song still plays.
    if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
        return library_failure("cannot be decoded", sent);
    return Done{};
}

Result<Done> AudioDecoder::convert_frame(std::vector<float>& samples, bool flushing) {
    const int in_count = flushing ? 0 : av_->frame->nb_samples;
    const int room = swr_get_out_samples(av_->resampler, in_count);
    if (room < 0) return library_failure("cannot be resampled", room);
    if (room == 0) return Done{};
    samples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(out_channels_));
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const int made = swr_convert(
        av_->resampler, &out, room,
        flushing ? nullptr : const_cast<const std::uint8_t**>(av_->frame->extended_data), in_count);
    if (!flushing) av_frame_unref(av_->frame);
    if (made < 0) return library_failure("cannot be resampled", made);
    samples.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(out_channels_));
    return Done{};
}

}  // namespace audio
