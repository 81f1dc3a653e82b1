#include "audio/audio_decoder.h"

#include <algorithm>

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

std::string text_of(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct AudioDecoder::Libraries {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int stream = -1;

    ~Libraries() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

AudioDecoder::AudioDecoder(const std::filesystem::path& file) : av_(std::make_unique<Libraries>()) {
    open(file);
}

void AudioDecoder::open(const std::filesystem::path& file) {
    // FFmpeg would wait on a pipe or device under a song's name for ever: refused first.
    if (const std::error_code refused = platform::regular_file_check(file)) {
        error_ = "cannot be opened: " + refused.message();
        return;
    }
    if (int code = avformat_open_input(&av_->format, file.c_str(), nullptr, nullptr); code < 0)
        return fail("cannot be opened", code);
    if (int code = avformat_find_stream_info(av_->format, nullptr); code < 0)
        return fail("cannot be read", code);
    const AVCodec* decoder = nullptr;
    av_->stream = av_find_best_stream(av_->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (av_->stream < 0) return fail("holds no audio", av_->stream);
    av_->codec = avcodec_alloc_context3(decoder);
    if (av_->codec == nullptr) return fail("cannot be decoded", AVERROR(ENOMEM));
    avcodec_parameters_to_context(av_->codec, av_->format->streams[av_->stream]->codecpar);
    if (int code = avcodec_open2(av_->codec, decoder, nullptr); code < 0)
        return fail("cannot be decoded", code);

    const int rate = av_->codec->sample_rate;
    out_rate_ = std::find(std::begin(mp3_rates), std::end(mp3_rates), rate) != std::end(mp3_rates)
                    ? rate
                    : mp3_rates[0];
    AVChannelLayout in_layout{};
    if (av_->codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&in_layout, av_->codec->ch_layout.nb_channels);
    } else {
        av_channel_layout_copy(&in_layout, &av_->codec->ch_layout);
    }
    out_channels_ = in_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, out_channels_);
    int code = swr_alloc_set_opts2(&av_->resampler, &out_layout, AV_SAMPLE_FMT_FLT, out_rate_, &in_layout,
                                   av_->codec->sample_fmt, rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (code >= 0) code = swr_init(av_->resampler);
    if (code < 0) return fail("cannot be resampled", code);
    read_tags();
}

AudioDecoder::~AudioDecoder() = default;

void AudioDecoder::fail(const char* what, int code) {
    error_ = std::string(what) + ": " + text_of(code);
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

bool AudioDecoder::read(std::vector<float>& samples) {
    samples.clear();
    if (!error_.empty() || av_->codec == nullptr) return false;
    while (samples.empty()) {
        const int received = avcodec_receive_frame(av_->codec, av_->frame);
        if (received == 0) {
            if (!convert_frame(samples, false)) return false;
            continue;
        }
        if (received == AVERROR_EOF) {
            // What the resampler still holds, then the end.
            if (!decoder_done_) {
                decoder_done_ = true;
                if (!convert_frame(samples, true)) return false;
                continue;
            }
            return false;
        }
        if (received != AVERROR(EAGAIN)) {
            fail("cannot be decoded", received);
            return false;
        }
        if (input_done_) return false;
        const int got = av_read_frame(av_->format, av_->packet);
        if (got == AVERROR_EOF) {
            input_done_ = true;
            avcodec_send_packet(av_->codec, nullptr);
            continue;
        }
        if (got < 0) {
            fail("cannot be read", got);
            return false;
        }
        if (av_->packet->stream_index == av_->stream) {
            const int sent = avcodec_send_packet(av_->codec, av_->packet);
            // A damaged packet is passed by, as players do; the rest of the song still plays.
            if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
                av_packet_unref(av_->packet);
                fail("cannot be decoded", sent);
                return false;
            }
        }
        av_packet_unref(av_->packet);
    }
    return true;
}

bool AudioDecoder::convert_frame(std::vector<float>& samples, bool flushing) {
    const int in_count = flushing ? 0 : av_->frame->nb_samples;
    const int room = swr_get_out_samples(av_->resampler, in_count);
    if (room <= 0) return true;
    samples.resize(static_cast<std::size_t>(room) * static_cast<std::size_t>(out_channels_));
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const int made = swr_convert(
        av_->resampler, &out, room,
        flushing ? nullptr : const_cast<const std::uint8_t**>(av_->frame->extended_data), in_count);
    if (!flushing) av_frame_unref(av_->frame);
    if (made < 0) {
        fail("cannot be resampled", made);
        return false;
    }
    samples.resize(static_cast<std::size_t>(made) * static_cast<std::size_t>(out_channels_));
    return true;
}

}  // namespace audio
