/*
 * Works out, for each kind of recipe, what an entry's copy holds and what follows from that.
 * made_copy builds the bytes by visiting the recipe. already_there, verify_copy and
 * expected_copy_size each reuse parts of it: the converted copy's cache lookup, the gained copy's
 * tag layout, or a full made_copy. Converted copies have a fallback whenever the cache holds no
 * whole entry: the destination is checked as an MP3 (readable, or as long as its song) instead of
 * byte by byte.
 */
#include "copy/copy_recipe.h"

#include <sys/stat.h>

#include <cstdio>
#include <span>

#include "audio/conversion_cache.h"
#include "audio/global_gain.h"
#include "audio/song_length.h"
#include "platform/file_copy.h"
#include "platform/regular_file.h"
#include "seams/error_reporter.h"
#include "formats/audio_file.h"

namespace copy {
namespace {

// Lets std::visit pick a lambda by the recipe's kind.
template <typename... Kinds>
struct Each : Kinds... {
    using Kinds::operator()...;
};
// Deduction guide, so that Each{lambda, ...} can be written without naming the lambda types.
template <typename... Kinds>
Each(Kinds...) -> Each<Kinds...>;

std::string tags_change_text(const tags::CopyTags& tags) {
    std::string why =
        tags.form == tags::TagForm::Id3v23WithId3v1 ? "tags ID3v2.3 + ID3v1" : "tags as they are";
    // Every form other than Id3v23WithId3v1 reads "tags as they are"; the picture rule then adds
    // its part, and a value outside the switch leaves the text as is.
    switch (tags.render.pictures) {
        case tags::PictureRule::Keep:
            return why;
        case tags::PictureRule::Baseline:
            return why + ", pictures baseline JPEG at most " + std::to_string(tags.render.max_picture_side) +
                   " pixels";
        case tags::PictureRule::Remove:
            return why + ", pictures removed";
    }
    return why;
}

// ", gain +3.0 dB"; nothing for no gain.
std::string gain_text(double gain_db) {
    // Exactly zero gives no text, so a copy without a gain adds nothing to its change text.
    // Otherwise %+ always shows the sign: 3 gives ", gain +3.0 dB", and -1.5 gives ", gain -1.5
    // dB".
    if (gain_db == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, ", gain %+.1f dB", gain_db);
    return text;
}

std::optional<std::filesystem::path> cached_conversion(const std::string& source,
                                                       const Converted& converted) {
    return audio::ConversionCache(converted.cache).find(source, converted.conversion, converted.gain_db);
}

// The frames behind the new tags with their gain changed, in memory (read
// once, changed in place): the copy then holds no byte of the source's file
// range. A stream whose frames cannot be walked (a free bit rate) is copied
// without the gain.
std::optional<MadeCopy> gained_copy(const std::string& source, const Gained& gained, std::error_code& error) {
    std::optional<tags::DeviceCopy> copy = tags::device_copy(source, gained.tags, error, true);
    if (!copy) return std::nullopt;
    platform::CopySource& bytes = copy->bytes;
    const platform::RegularFile file(bytes.file);
    if (!file.ok()) {
        error = file.error();
        return std::nullopt;
    }
    std::string& head = bytes.head;
    const std::size_t tag_size = head.size();
    // The head, which holds the new tags, grows by the length of the source's audio range, with a
    // negative range counted as 0. With 1000 tag bytes and a range of 4096..5000000, it grows to
    // 1000 + 4995904 bytes, and the tail is then filled from the file at `begin`.
    head.resize(tag_size + static_cast<std::size_t>(std::max<std::int64_t>(0, *bytes.end - bytes.begin)));
    const std::span<char> audio = std::span<char>(head).subspan(tag_size);
    error = platform::read_exactly(file, bytes.begin, audio);
    if (error) return std::nullopt;
    // After a successful gain change, the empty range means no source bytes are copied at all: the
    // head alone is the copy. On failure the head is cut back to the tags, and the untouched range
    // is copied from the source without the gain.
    if (audio::change_global_gain(audio, gained.steps)) {
        bytes.begin = 0;
        bytes.end = 0;
    } else {
        head.resize(tag_size);
    }
    return MadeCopy{std::move(bytes), copy->dropped_pictures};
}

// A gained copy's size without the work of the gain, which changes no size.
std::optional<std::int64_t> gained_size(const std::string& source, const Gained& gained) {
    std::error_code error;
    // The error is dropped: any failure gives nullopt, and already_there and expected_copy_size
    // treat that as an unknown size.
    const std::optional<tags::DeviceCopy> copy = tags::device_copy(source, gained.tags, error, true);
    const std::optional<std::int64_t> size = platform::size_of_file(source);
    if (!copy || !size) return std::nullopt;
    // The copy's size is computed from the source's size and the new tag layout, without reading
    // the audio.
    return copy->bytes.size(*size);
}

// A converted copy made before its cache entry went: an MP3 a player reads.
bool readable_mp3(const std::string& file) {
    seams::SilentErrorReporter errors;
    formats::TAudioFile summary(errors);
    summary.GetAudioInfo(file);
    return summary.Valid && summary.Format == "MP3";
}

// A converted copy with no whole cache entry to compare with: every frame
// decodes, and it plays as long as its song.
platform::ReadBackOutcome same_length_as(const std::string& source, const std::string& copy) {
    // The copy's length is counted from decoded samples, so a frame that fails to decode makes it
    // Differs. The source must also decode and match within the tolerance of same_length.
    const audio::Result<double> copy_seconds = audio::mp3_seconds(copy, audio::Mp3Count::DecodedSamples, {});
    if (!copy_seconds) return platform::ReadBackOutcome::Differs;
    const audio::Result<double> song_seconds = audio::decoded_seconds(source, {});
    return song_seconds && audio::same_length(*copy_seconds, *song_seconds)
               ? platform::ReadBackOutcome::Same
               : platform::ReadBackOutcome::Differs;
}

}  // namespace

std::optional<MadeCopy> made_copy(const std::string& source, const Recipe& recipe, std::error_code& error) {
    return std::visit(Each{[&](const WholeFile&) -> std::optional<MadeCopy> {
                               return MadeCopy{platform::whole_file(source)};
                           },
                           [&](const NewTags& made) -> std::optional<MadeCopy> {
                               std::optional<tags::DeviceCopy> copy =
                                   tags::device_copy(source, made.tags, error);
                               if (!copy) return std::nullopt;
                               return MadeCopy{std::move(copy->bytes), copy->dropped_pictures};
                           },
                           [&](const Gained& gained) { return gained_copy(source, gained, error); },
                           [&](const Converted& converted) -> std::optional<MadeCopy> {
                               // The source's time is read here as well as the cache. A missing
                               // source or a missing cache entry both yield
                               // no_such_file_or_directory, which verify_copy turns into the
                               // length check.
                               struct ::stat status {};
                               const auto cached = cached_conversion(source, converted);
                               if (::stat(source.c_str(), &status) != 0 || !cached) {
                                   error = std::make_error_code(std::errc::no_such_file_or_directory);
                                   return std::nullopt;
                               }
                               // The cached file's bytes with the source's time, as every copy has it.
                               MadeCopy copy{platform::whole_file(*cached)};
                               // Giving the copy the source's time lets already_there's time
                               // comparison match it on a later pass.
                               copy.bytes.modified = status.st_mtim;
                               return copy;
                           }},
                      recipe);
}

bool already_there(const std::string& source, const Recipe& recipe, const std::string& destination,
                   std::chrono::nanoseconds time_precision) {
    const auto copy = platform::file_stamp(destination);
    const auto original = platform::file_stamp(source);
    if (!copy || !original) return false;
    // A time difference at or above the target's precision rules the copy out before any size is
    // worked out. With a 2 s precision, a copy 1.5 s off still passes.
    if (std::chrono::abs(copy->modified - original->modified) >= time_precision) return false;
    if (std::holds_alternative<WholeFile>(recipe)) return copy->size == original->size;
    if (const auto* converted = std::get_if<Converted>(&recipe)) {
        // Only a cache entry found whole is compared with: a cut one would have a good copy replaced.
        const auto cached = cached_conversion(source, *converted);
        return cached ? platform::size_of_file(*cached) == copy->size : readable_mp3(destination);
    }
    // Gained copies are compared by their computed size only. The frames are not read, and the
    // gain does not change the size.
    if (const auto* gained = std::get_if<Gained>(&recipe)) return gained_size(source, *gained) == copy->size;
    // Only a copy of the right time is worth working out.
    std::error_code error;
    // Only NewTags reaches this point, and its tags are built in full here to learn the copy's
    // size.
    const std::optional<MadeCopy> made = made_copy(source, recipe, error);
    return made && made->bytes.size(original->size) == copy->size;
}

platform::ReadBackResult verify_copy(const std::string& source, const Recipe& recipe,
                                     const std::string& destination, const platform::CopyProgress& progress,
                                     const platform::CopyReader& reader, platform::ReadFrom from) {
    std::error_code error;
    const std::optional<MadeCopy> meant = made_copy(source, recipe, error);
    // A converted copy that cannot be remade, because the cache entry or the source is gone, is
    // judged by its decoded length. No error code is returned with that outcome.
    if (!meant && std::holds_alternative<Converted>(recipe)) return {same_length_as(source, destination), {}};
    if (!meant) return {platform::ReadBackOutcome::Failed, error};
    // The remade bytes are compared with the destination. This holds because the same source and
    // recipe give the same bytes again.
    return platform::compare_copy(meant->bytes, destination, progress, reader, from);
}

std::string_view gain_carrier(const Recipe& recipe) {
    // A gain of zero steps or zero dB counts as no gain, so the recipe's kind alone does not make
    // a carrier.
    if (const auto* gained = std::get_if<Gained>(&recipe); gained && gained->steps != 0) return "mp3-frames";
    if (const auto* converted = std::get_if<Converted>(&recipe); converted && converted->gain_db != 0)
        return "converted";
    return {};
}

std::string recipe_change_text(const Recipe& recipe) {
    return std::visit(
        Each{[](const WholeFile&) { return std::string(); },
             [](const NewTags& made) { return tags_change_text(made.tags); },
             [](const Converted& converted) {
                 // A source whose format could not be read shows "?", for example "converted from
                 // ? to MP3 ...". " to match it in loudness" is added only for for_loudness
                 // conversions.
                 return "converted from " + (converted.from.empty() ? "?" : converted.from) + " to MP3 " +
                        devices::quality_text(converted.conversion.quality) +
                        (converted.for_loudness ? " to match it in loudness" : "") +
                        gain_text(converted.gain_db);
             },
             [](const Gained& gained) {
                 const std::string tags = gained.tags.form == tags::TagForm::AsTheyAre &&
                                                  gained.tags.render.pictures == tags::PictureRule::Keep
                                              ? std::string("tags as they are")
                                              : tags_change_text(gained.tags);
                 // Steps are shown in dB: 2 steps give ", gain +3.0 dB" at 1.5 dB per step.
                 return tags + gain_text(gained.steps * audio::step_db);
             }},
        recipe);
}

std::optional<std::int64_t> expected_copy_size(const std::string& source, const Recipe& recipe) {
    if (const auto* gained = std::get_if<Gained>(&recipe)) return gained_size(source, *gained);
    const auto* converted = std::get_if<Converted>(&recipe);
    // WholeFile and NewTags are both estimated by the source's size. For NewTags this ignores the
    // size of the new tags.
    if (converted == nullptr) return platform::size_of_file(source);
    if (const auto cached = cached_conversion(source, *converted)) return platform::size_of_file(*cached);
    // Without a cache entry the size is estimated from the bit rate: 240 s at 192 kbit/s gives 240
    // × 192 × 1000 / 8 = 5760000 bytes. The cast to int64 comes first, so the product is not
    // formed in 32 bits.
    return static_cast<std::int64_t>(converted->seconds) *
           expected_kbit_per_s(converted->conversion.quality) * 1000 / 8;
}

}  // namespace copy
