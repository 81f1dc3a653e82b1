#include "audio/mp3_conversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/mp3_encoder.h"
#include "tags/id3v2_render.h"
#include "tags/tag_text.h"

namespace audio {
namespace {

constexpr std::uint8_t front_cover = 3;

// ID3v2.3 keeps the year alone: "2004-05-01" gives "2004".
std::string year_of(const std::string& date) {
    if (date.size() >= 4 &&
        std::all_of(date.begin(), date.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
        return date.substr(0, 4);
    return date;
}

tags::TID3v2Tag tag_of(const SourceTags& source) {
    tags::TID3v2Tag tag;
    tag.Version = 3;
    const auto set = [&](tags::FrameKind kind, const std::string& text) {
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
        std::string picture = source.picture;
        tag.SetPicture(source.picture_mime, front_cover, &picture, u"");
    }
    return tag;
}

// The Xing/LAME frame goes over the first frame, which LAME left empty for it.
bool put_lame_tag(std::string& mp3, const std::string& lame_tag) {
    if (lame_tag.empty() || lame_tag.size() > mp3.size()) return false;
    mp3.replace(0, lame_tag.size(), lame_tag);
    return true;
}

}  // namespace

std::optional<ConvertedSong> convert_to_mp3(const std::filesystem::path& source,
                                            const devices::Conversion& conversion, double gain_db,
                                            const std::function<bool()>& keep_going, std::string& error) {
    const float factor = static_cast<float>(std::pow(10.0, gain_db / 20));
    AudioDecoder decoder(source);
    if (!decoder.error().empty()) {
        error = decoder.error();
        return std::nullopt;
    }
    Mp3Encoder encoder(decoder.sample_rate(), decoder.channels(), conversion.quality);
    if (!encoder.ok()) {
        error = "the MP3 encoder refused the settings";
        return std::nullopt;
    }
    std::string mp3;
    std::vector<float> samples;
    std::size_t frames = 0;
    while (decoder.read(samples)) {
        if (!keep_going()) {
            error = "break";
            return std::nullopt;
        }
        if (gain_db != 0)
            for (float& sample : samples) sample *= factor;
        const std::size_t count = samples.size() / static_cast<std::size_t>(decoder.channels());
        if (!encoder.encode(samples.data(), count, mp3)) {
            error = "the MP3 encoder failed";
            return std::nullopt;
        }
        frames += count;
    }
    if (!decoder.error().empty()) {
        error = decoder.error();
        return std::nullopt;
    }
    if (!encoder.finish(mp3) || !put_lame_tag(mp3, encoder.lame_tag())) {
        error = "the MP3 encoder failed";
        return std::nullopt;
    }
    const tags::TID3v2Tag tag = tag_of(decoder.tags());
    tags::RenderedTag rendered = tags::render_id3v2(tag, 3, conversion.tags.render);
    ConvertedSong song;
    song.dropped_pictures = rendered.dropped_pictures;
    song.seconds = static_cast<double>(frames) / decoder.sample_rate();
    song.bytes = std::move(rendered.bytes);
    song.bytes += mp3;
    if (conversion.tags.form == tags::TagForm::Id3v23WithId3v1) song.bytes += tags::id3v1_from(tag);
    return song;
}

}  // namespace audio
