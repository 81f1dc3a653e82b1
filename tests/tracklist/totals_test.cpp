#include "tracklist/totals.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using testing_support::TempDir;
using tracklist::NumberFormat;

const NumberFormat english{",", "."};

TEST(SizeText, FormatsMegabytesWithTheUsersSeparators) {
    const struct {
        std::int64_t bytes;
        NumberFormat format;
        const char* expected;
    } cases[] = {
        {0, english, "0.00 MB"},
        {1048576, english, "1.00 MB"},
        {4 * 1048576, english, "4.00 MB"},
        {5242, english, "0.00 MB"},
        {1572864, english, "1.50 MB"},
        {std::int64_t{1234} * 1048576, english, "1,234.00 MB"},
        {std::int64_t{1234567} * 1048576 + 524288, english, "1,234,567.50 MB"},
        {std::int64_t{1234} * 1048576, {".", ","}, "1.234,00 MB"},
        {std::int64_t{5} * 1024 * 1048576, english, "5,120.00 MB"},  // beyond 32 bits
    };
    for (const auto& c : cases) EXPECT_EQ(tracklist::size_text(c.bytes, c.format), c.expected) << c.bytes;
}

TEST(Totals, CountsEveryEntryAndSumsExistingFiles) {
    TempDir dir;
    tracklist::TrackList list;
    EXPECT_EQ(tracklist::complete_size_text(tracklist::compute_totals(list).size_total, english),
              "Complete Size: 0.00 MB");

    for (int i = 0; i < 4; ++i) list.append(dir.write_sized("song" + std::to_string(i) + ".mp3", 1048576).string());
    EXPECT_EQ(tracklist::complete_size_text(tracklist::compute_totals(list).size_total, english),
              "Complete Size: 4.00 MB");

    // The same file twice counts twice; a missing file and a folder count nothing.
    list.append(list.entry(0));
    list.append((dir / "missing.mp3").string());
    list.append(dir.path().string());
    EXPECT_EQ(tracklist::compute_totals(list).size_total, 5 * 1048576);
    EXPECT_EQ(list.size(), 7u);
}

TEST(Totals, SongCountUsesTheCatalogueText) {
    TempDir app_dir;
    EXPECT_EQ(tracklist::song_count_text(app_dir.path(), 3), "Altogether : 3 songs");
    app_dir.write("language.lng", "[MISC]\nAltogether=Insgesamt: %d Lieder\n");
    EXPECT_EQ(tracklist::song_count_text(app_dir.path(), 2), "Insgesamt: 2 Lieder");
}

}  // namespace
