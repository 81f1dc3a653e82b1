// What each recipe makes of a song, when a file at the destination counts as
// that copy already, and what its verify compares with.
#include "copy/copy_recipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::chrono_literals;
using platform::ReadBackOutcome;
using testing_support::read_file;
using testing_support::TempDir;

// A 2.4 tag with a title, then audio whose bytes differ along the file.
std::string tagged_song() {
    // Each byte comes from i * 7 + i / 251, truncated to char. For example i = 300 gives 2101,
    // which is byte 53, so no stretch of the audio repeats a short pattern.
    std::string audio(3000, '\0');
    for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<char>(i * 7 + i / 251);
    // The ""s literal keeps the embedded NUL bytes. A plain literal turned into a string would
    // stop at the first NUL.
    return "ID3\x04\0\0\0\0\0\x0F"
           "TIT2\0\0\0\x05\0\0\0Song"s +
           audio;
}

const copy::Recipe whole = copy::WholeFile{};
const copy::Recipe car = copy::NewTags{{tags::TagForm::Id3v23WithId3v1, {}}};

// The bytes `recipe` makes of `source`, put together as a writer puts them.
std::string made_bytes(const fs::path& source, const copy::Recipe& recipe) {
    std::error_code error;
    // `made_copy` describes the result as a head, a slice of the source running from `begin` to
    // `end`, and a tail. It does not return the bytes themselves.
    const auto made = copy::made_copy(source, recipe, error);
    EXPECT_TRUE(made) << error.message();
    if (!made) return {};
    const std::string bytes = read_file(source);
    // An absent end means the slice runs to the end of the source.
    const auto end = made->bytes.end.value_or(static_cast<std::int64_t>(bytes.size()));
    return made->bytes.head + bytes.substr(made->bytes.begin, end - made->bytes.begin) + made->bytes.tail;
}

class CopyRecipeTest : public ::testing::Test {
protected:
    CopyRecipeTest() : song_(dir_.write("music/song.mp3", tagged_song())) {
        // Moving the song 100 hours back means only a time set by `destination` can match it.
        fs::last_write_time(song_, fs::last_write_time(song_) - 100h);
    }

    // A file at the destination with these bytes and the song's time moved by `shift`.
    std::string destination(const std::string& bytes, fs::file_time_type::duration shift = {}) const {
        // Each call overwrites the same destination file, so the cases run one at a time.
        const fs::path file = dir_.write("stick/song.mp3", bytes);
        fs::last_write_time(file, fs::last_write_time(song_) + shift);
        return file.string();
    }

    TempDir dir_;
    fs::path song_;
};

TEST_F(CopyRecipeTest, WhatEachRecipeMakes) {
    EXPECT_EQ(made_bytes(song_, whole), tagged_song());
    const std::string made = made_bytes(song_, car);
    EXPECT_TRUE(made.starts_with("ID3\x03"s)) << "the tag in version 2.3";
    // An ID3v1 tag fills the last 128 bytes and starts with "TAG" followed by the title.
    EXPECT_EQ(made.substr(made.size() - 128, 7), "TAGSong") << "and an ID3v1 tag at the end";
    EXPECT_EQ(copy::recipe_change_text(whole), "");
    EXPECT_EQ(copy::recipe_change_text(car), "tags ID3v2.3 + ID3v1");

    std::error_code error;
    // A missing source yields no result and reports the cause through `error`.
    EXPECT_FALSE(copy::made_copy((dir_ / "music/gone.mp3").string(), car, error));
    EXPECT_EQ(error, std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST_F(CopyRecipeTest, AlreadyThereIsTheRecipesSizeAndTheSourcesTime) {
    const std::string as_it_is = tagged_song();
    const std::string for_the_car = made_bytes(song_, car);
    struct Case {
        const char* what;
        copy::Recipe recipe;
        std::string bytes;
        fs::file_time_type::duration shift;
        bool there;
    };
    const Case cases[] = {
        {"the whole file", whole, as_it_is, {}, true},
        {"the whole file within the target's time precision", whole, as_it_is, 1500ms, true},
        {"the whole file, a time beyond it", whole, as_it_is, 3s, false},
        {"another size", whole, as_it_is + "x", {}, false},
        {"the car's copy", car, for_the_car, {}, true},
        {"the song as it is where the car's copy belongs", car, as_it_is, {}, false},
        {"the car's copy, another time", car, for_the_car, -3s, false},
    };
    for (const Case& c : cases) {
        // The 2s tolerance accepts a shift of 1500ms but not 3s in either direction. The size must
        // equal what the recipe makes.
        EXPECT_EQ(copy::already_there(song_.string(), c.recipe, destination(c.bytes, c.shift), 2s), c.there)
            << c.what;
    }
    // A missing destination is never already there.
    EXPECT_FALSE(copy::already_there(song_.string(), whole, (dir_ / "stick/none.mp3").string(), 2s));
}

TEST_F(CopyRecipeTest, VerifyComparesWithWhatTheRecipeMakes) {
    const std::string as_it_is = tagged_song();
    const std::string for_the_car = made_bytes(song_, car);
    std::string damaged = for_the_car;
    // Flipping one low bit in the middle keeps the size the same, so only a byte comparison can
    // catch it.
    damaged[damaged.size() / 2] ^= 1;
    struct Case {
        const char* what;
        copy::Recipe recipe;
        std::string bytes;
        ReadBackOutcome outcome;
    };
    const Case cases[] = {
        {"the whole file", whole, as_it_is, ReadBackOutcome::Same},
        {"the car's copy", car, for_the_car, ReadBackOutcome::Same},
        {"the car's copy with a byte lost", car, damaged, ReadBackOutcome::Differs},
        {"the song as it is where the car's copy belongs", car, as_it_is, ReadBackOutcome::Differs},
        {"the car's copy where the song belongs", whole, for_the_car, ReadBackOutcome::Differs},
    };
    // The progress callback always returns true, so no verify stops early.
    const auto keep_going = [](std::int64_t, std::int64_t) { return true; };
    for (const Case& c : cases) {
        EXPECT_EQ(copy::verify_copy(song_.string(), c.recipe, destination(c.bytes), keep_going).outcome,
                  c.outcome)
            << c.what;
    }
    const auto gone =
        copy::verify_copy((dir_ / "music/gone.mp3").string(), car, destination(for_the_car), keep_going);
    EXPECT_EQ(gone.outcome, ReadBackOutcome::Failed);
    EXPECT_EQ(gone.error, std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace
