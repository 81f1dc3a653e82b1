/*
 * Converts a song to MP3 in memory. The FFmpeg decoder's float blocks are scaled by the gain and
 * fed to the LAME encoder, and once the encoder is finished, its Xing/LAME frame is written over
 * the first frame. The source's tags become an ID3v2.3 tag, rendered in the device's form and
 * placed before the frames, with an ID3v1 tag appended when the form asks.
 */
#include "audio/mp3_conversion.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "audio/audio_decoder.h"
#include "audio/mp3_encoder.h"
#include "tags/id3v2_render.h"
#include "tags/tag_text.h"

namespace audio {
namespace {

// The ID3v2 picture type the cover is stored as.
constexpr std::uint8_t front_cover = 3;

// ID3v2.3 keeps the year alone: "2004-05-01" gives "2004".
std::string year_of(const std::string& date) {
    // A date not starting with four digits, such as "circa 1970", is kept whole.
    if (date.size() >= 4 &&
        std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return date.substr(0, 4);
    return date;
}

tags::TID3v2Tag tag_of(const SourceTags& source) {
    tags::TID3v2Tag tag;
    tag.Version = 3;
    const auto set = [&](tags::FrameKind kind, const std::string& text) {
        // An empty field gets no frame at all.
        if (!text.empty()) tag.SetText(kind, tags::utf8_to_utf16(text));
    };
    set(tags::FrameKind::Title, source.title);
    set(tags::FrameKind::LeadArtist, source.artist);
    set(tags::FrameKind::Album, source.album);
    set(tags::FrameKind::Band, source.album_artist);
    set(tags::FrameKind::Year, year_of(source.year));
    set(tags::FrameKind::ContentType, source.genre);
    set(tags::FrameKind::TrackNumber, source.track);
    set(tags::FrameKind::PartOfSet, source.disc);
    if (!source.comment.empty()) tag.SetComment("eng", u"", tags::utf8_to_utf16(source.comment));
    if (!source.picture.empty()) {
        // Copied because SetPicture takes a pointer to a non-const string.
        std::string picture = source.picture;
        tag.SetPicture(source.picture_mime, front_cover, &picture, u"");
    }
    return tag;
}

// The Xing/LAME frame goes over the first frame, which LAME left empty for it.
Result<Done> put_lame_tag(const Mp3Encoder& encoder, std::string& mp3) {
    const Result<std::string> frame = encoder.lame_tag();
    if (!frame) return frame.unmade();
    // The frame overwrites bytes from the start, so it must fit within what was encoded.
    if (frame->size() > mp3.size())
        return Failure{Failure::Kind::Library, "LAME: its Xing/LAME frame is longer than the frames it made"};
    mp3.replace(0, frame->size(), *frame);
    return Done{};
}

}  // namespace

Result<ConvertedSong> convert_to_mp3(const std::filesystem::path& source,
                                     const devices::Conversion& conversion, double gain_db,
                                     std::stop_token stop) {
    Result<AudioDecoder> decoder = AudioDecoder::open(source);
    if (!decoder) return decoder.unmade();
    const auto channels = static_cast<std::size_t>(decoder->channels());
    Result<Mp3Encoder> encoder =
        Mp3Encoder::make(decoder->sample_rate(), decoder->channels(), conversion.quality);
    if (!encoder) return encoder.unmade();
    // Decibels to a sample factor: -6 dB gives about 0.501.
    const float factor = static_cast<float>(std::pow(10.0, gain_db / 20));
    std::string mp3;
    const Result<Done> encoded = decoder->decode_to_end(stop, [&](std::span<float> block) {
        // At 0 dB the samples pass untouched.
        if (gain_db != 0)
            for (float& sample : block) sample *= factor;
        // The block's size counts samples; divided by channels, it gives frames.
        return encoder->encode(block.data(), block.size() / channels, mp3);
    });
    if (!encoded) return encoded.unmade();
    if (Result<Done> finished = encoder->finish(mp3); !finished) return finished.unmade();
    // After finish, so every frame is already in mp3 when the first one is overwritten.
    if (Result<Done> tagged = put_lame_tag(*encoder, mp3); !tagged) return tagged.unmade();

    const tags::TID3v2Tag tag = tag_of(decoder->tags());
    tags::RenderedTag rendered = tags::render_id3v2(tag, 3, conversion.tags.render);
    ConvertedSong song;
    song.dropped_pictures = rendered.dropped_pictures;
    song.seconds = decoder->decoded_seconds();
    song.damage = decoder->damage();
    song.bytes = std::move(rendered.bytes);
    // The ID3v2 tag comes first, then the frames.
    song.bytes += mp3;
    if (conversion.tags.form == tags::TagForm::Id3v23WithId3v1) song.bytes += tags::id3v1_from(tag);
    return song;
}

}  // namespace audio
