// A file cut short at any byte, as a copy that stopped or a download that broke
// leaves it: every summary reader gives a summary or nothing, and never throws,
// reads past what it holds or makes up a longer song.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "../tags/id3v2_fixtures.h"
#include "asf_fixtures.h"
#include "formats/format_summary.h"
#include "mp4_fixtures.h"
#include "ogg_fixtures.h"
#include "summary_fixtures.h"
#include "wav_fixtures.h"

namespace {

using formats::FormatReader;
using formats::FormatSummary;
using id3v2_fixtures::audio;

const std::vector<std::string> comment_entries = {"ARTIST=Artist", "TITLE=Title", "ALBUM=Album", "DATE=2001",
                                                  "GENRE=Rock"};

// An ID3v2 tag in front of the stream, the comment, a picture and padding
// before the audio.
std::string flac_file() {
    using namespace summary_fixtures;
    return id3v2_fixtures::id3_tag(3, id3v2_fixtures::frame3("TIT2", id3v2_fixtures::latin1("ID3"))) +
           "fLaC" + flac_stream_info(44'100, 2, 441'000) + flac_block(4, vorbis_comment(comment_entries)) +
           flac_block(6, std::string(600, 'P')) + flac_block(1, zeros(100), true) + audio(2000);
}

// The comment spread over pages of two segments, and audio past the first
// stretch the end is searched in for the last page.
std::string vorbis_file() {
    using namespace ogg_fixtures;
    return vorbis_headers(comment_entries, 2) + pages(7, {audio(6000)}, 3 * 44'100) +
           pages(7, {audio(3000)}, 5 * 44'100);
}

std::string opus_file() {
    using namespace ogg_fixtures;
    return opus_headers(2, 312, vorbis_comment(comment_entries)) + pages(9, {audio(2000)}, 2 * 48'000 + 312);
}

std::string mp4_file(bool movie_first) {
    using namespace mp4_fixtures;
    const std::string ftyp = box("ftyp", std::string("M4A ") + be32(0) + "M4A mp42isom");
    const std::string movie_box = movie(aac_track(), all_tags());
    const std::string media = box("mdat", audio(2000));
    return movie_first ? ftyp + movie_box + media : ftyp + media + movie_box;
}

std::string wav_file() {
    using namespace wav_fixtures;
    const std::string id3 = chunk(
        "id3 ", id3v2_fixtures::id3_tag(3, id3v2_fixtures::frame3("TPE1", id3v2_fixtures::latin1("Artist"))));
    return riff(format(1, 1000, 8) + chunk("LIST", "INFO" + chunk("INAM", "Title")) + id3 +
                chunk("data", audio(2001)));
}

std::string wma_file() {
    using namespace asf_fixtures;
    const std::string objects = file_properties(30'000'000, 0) + audio_stream() +
                                content_description(u"Title", u"Artist", u"Comment") + all_descriptors();
    return header(objects, 4) + data_object(2000);
}

TEST(SummaryOfACutFile, EveryPrefixGivesASummaryOfItsFormatOrNothing) {
    const struct {
        const char* what;
        FormatReader reader;
        std::string file;
    } cases[] = {
        {"FLAC", formats::read_flac_summary, flac_file()},
        {"Ogg Vorbis", formats::read_ogg_summary, vorbis_file()},
        {"Opus", formats::read_ogg_summary, opus_file()},
        {"MP4, movie first", formats::read_mp4_summary, mp4_file(true)},
        {"MP4, movie last", formats::read_mp4_summary, mp4_file(false)},
        {"WAV", formats::read_wav_summary, wav_file()},
        {"WMA", formats::read_asf_summary, wma_file()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole file is read with its tags, so the cuts pass through every
        // header the reader goes through.
        const std::optional<FormatSummary> whole = summary_fixtures::summary_of(c.reader, c.file);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->title, "Title");
        EXPECT_GT(whole->duration, 0u);
        for (std::size_t length = 0; length < c.file.size(); ++length) {
            std::optional<FormatSummary> cut;
            try {
                cut = summary_fixtures::summary_of(c.reader, c.file.substr(0, length));
            } catch (const std::exception& failure) {
                ADD_FAILURE() << "the first " << length << " bytes: " << failure.what();
                break;
            }
            if (cut && (cut->format != whole->format || cut->duration > whole->duration)) {
                ADD_FAILURE() << "the first " << length << " bytes give " << testing::PrintToString(*cut);
                break;
            }
        }
    }
}

}  // namespace
