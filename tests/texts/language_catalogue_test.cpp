/*
 * Tests texts::language_text, which looks up a section and key in language.lng in the program
 * directory and falls back to a default text, and the main-window caption table built on it. The
 * cases show that section and key names match whatever their case, that quotes and surrounding
 * spaces are stripped, that an empty value is returned as empty, and that the file is read again
 * on every call.
 */
#include "texts/language_catalogue.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(LanguageCatalogue, WithoutLanguageFileEveryTextIsItsDefault) {
    TempDir app_dir;
    // Without language.lng the default text is returned as given.
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::SURE_DEL), "Are you sure that you want delete all files?");
    EXPECT_EQ(texts::language_text(app_dir.path(), "MAIN", "NoSuchKey", "fallback"), "fallback");
}

TEST(LanguageCatalogue, ReadsTranslationsWithProfileRules) {
    TempDir app_dir;
    app_dir.write("language.lng",
                  "[misc]\r\n"
                  "press_stop=\"Erst Stop druecken\"\r\n"
                  "COPY_FINISH=\r\n"
                  "[Advanced_copy]\r\n"
                  "CAPTION = Erweitertes Kopieren \r\n");
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::PRESS_STOP), "Erst Stop druecken");
    // An empty value overrides the default rather than falling back to it.
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::COPY_FINISH), "");
    // The spaces around "=" and at the end of the value are trimmed.
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::advanced_copy::CAPTION), "Erweitertes Kopieren");
    // A key the file lacks, and a key of a section the file lacks.
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::SURE_STOP), "Before delete files press stop");
    EXPECT_EQ(texts::language_text(app_dir.path(), "MAIN", "Copyvia1", "Copy and sort &via Album"),
              "Copy and sort &via Album");
}

TEST(LanguageCatalogue, ReadsTheFileAgainOnEveryLookup) {
    TempDir app_dir;
    app_dir.write("language.lng", "[MISC]\nCOPY_FINISH=Fertig\n");
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::COPY_FINISH), "Fertig");
    // Rewriting the file between calls changes the answer, so no lookup is cached.
    app_dir.write("language.lng", "[MISC]\nCOPY_FINISH=Klaar\n");
    EXPECT_EQ(texts::language_text(app_dir.path(), texts::misc::COPY_FINISH), "Klaar");
}

TEST(LanguageCatalogue, MainCaptionsNameTheirControls) {
    // Spot checks of the table that start-up applies; the defaults that differ
    // from the window's own captions are the ones users notice.
    bool found_copyvia = false;
    for (const texts::MainCaption& caption : texts::main_captions()) {
        EXPECT_EQ(caption.text.section, "MAIN");
        if (caption.text.key == "Copyvia1") {
            found_copyvia = true;
            EXPECT_EQ(caption.text.default_text, "Copy and sort &via Album");
            EXPECT_EQ(caption.control, "Copyvia1");
        }
        // A caption's key and the name of its control can differ: INTER_MP3 sets Checkbox1.
        if (caption.text.key == "INTER_MP3") {
            EXPECT_EQ(caption.control, "Checkbox1");
        }
    }
    EXPECT_TRUE(found_copyvia);
}

}  // namespace
