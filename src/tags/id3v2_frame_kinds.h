#pragma once
// The frame kinds the tag layer knows, with their identifiers in tags of
// versions 2, 3 and 4. Identifiers read from a file are not checked against
// this table; it decides which identifier a frame of a kind gets when it is
// looked up or created.

#include <cstdint>
#include <string_view>

namespace tags {

enum class FrameKind : std::uint8_t {
    Unknown,
    Experimental,
    LeadArtist,
    Title,
    Album,
    Year,
    ContentType,
    TrackNumber,
    Composer,
    OriginalArtist,
    Copyright,
    EncodedBy,
    Languages,
    EncoderSettings,
    MediaType,
    Length,
    Publisher,
    OriginalFileName,
    OriginalLyricist,
    OriginalReleaseYear,
    OriginalAlbum,
    BeatsPerMinute,
    PlaylistDelay,
    FileType,
    InitialKey,
    Band,
    Conductor,
    InterpretedBy,
    PartOfSet,
    RecordingCode,
    ContentGroup,
    Subtitle,
    Lyricist,
    FileOwner,
    RadioStationName,
    RadioStationOwner,
    EncodingTime,
    RecordingTime,
    ReleaseTime,
    TaggingTime,
    MusicianCredits,
    Mood,
    ProducedNotice,
    AlbumSortOrder,
    PerformerSortOrder,
    TitleSortOrder,
    SetSubtitle,
    UserDefinedText,
    AudioFileUrl,
    ArtistUrl,
    AudioSourceUrl,
    CommercialUrl,
    CopyrightUrl,
    PublisherUrl,
    RadioStationUrl,
    PaymentUrl,
    Picture,
    Lyrics,
    Comment,
    Rating,
    UserDefinedUrl,
    BufferSize,
    PlayCounter,
    AudioEncryption,
    EventTimingCodes,
    Equalisation,
    EncapsulatedObject,
    LinkedInformation,
    MusicCdIdentifier,
    LocationLookupTable,
    Reverb,
    VolumeAdjustment,
    SynchronisedLyrics,
    SynchronisedTempoCodes,
    UniqueFileIdentifier,
    Commercial,
    EncryptionMethod,
    GroupIdentification,
    Ownership,
    Private,
    PositionSynchronisation,
    TermsOfUse,
    SeekPointIndex,
    Seek,
    Signature,
    InvolvedPeople,
    EncryptedMeta,
    RecordingDates,
    Date,
    Time,
    Size,
};

inline constexpr int frame_kind_count = static_cast<int>(FrameKind::Size) + 1;

// The identifier of `kind` in a tag of `version` (2, 3 or 4); empty when that
// version has no frame of this kind.
std::string_view frame_id(FrameKind kind, std::uint8_t version);

// The description the ID3v2 documents give the kind.
std::string_view frame_description(FrameKind kind);

// The description of the first kind with identifier `id` in `version`; empty
// for an identifier the table does not hold.
std::string_view describe_frame_id(std::string_view id, std::uint8_t version);

}  // namespace tags
