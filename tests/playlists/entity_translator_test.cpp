#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "playlists/char_to_entity_translator.h"
#include "playlists/entity_dictionary.h"
#include "playlists/entity_to_char_translator.h"
#include "temp_dir.h"

namespace {

using playlists::EntityDictionary;
using playlists::TCharToEntityTranslator;
using playlists::TEntityToCharTranslator;

struct LookupCase {
    const char* dictionary;
    const char* key;
    const char* value;
};

TEST(EntityDictionaryTest, SplitsEachLineAtItsFirstEquals) {
    const LookupCase cases[] = {
        {"a=1=2\n", "a", "1=2"},                // the value keeps later "="
        {"a=first\na=second\n", "a", "first"},  // the first of two lines wins
        {"no pair here\nb=2", "b", "2"},        // a line without "=" is ignored
        {"=x\n", "", ""},                       // an empty key never matches
        {" k = v \n", " k ", " v "},            // nothing is trimmed
        {"a=1\r\nb=2\rc=3\nd=4", "b", "2"},     // CR LF, CR and LF all end lines
        {"a=1\r\nb=2\rc=3\nd=4", "c", "3"},
        {"a=1\r\nb=2\rc=3\nd=4", "d", "4"},
        {"a=1\r\n", "a", "1"},            // CR LF leaves no CR in the value
        {"&amp;=&\n", "&AMP;", "&AMP;"},  // keys compare with case
        {"a=1\n", "b", "b"},              // a missing key is its own value
    };
    for (const auto& c : cases) {
        EntityDictionary dictionary;
        dictionary.parse(c.dictionary);
        EXPECT_EQ(dictionary.lookup(c.key), c.value) << c.dictionary << " / " << c.key;
    }
}

class EntityTranslatorTest : public ::testing::Test {
protected:
    std::string dictionary(std::string_view name, std::string_view text) {
        return dir.write(name, text).string();
    }
    testing_support::TempDir dir;
};

TEST_F(EntityTranslatorTest, EntitiesBecomeTheirDictionaryValues) {
    TEntityToCharTranslator translator;
    translator.SetDictionaryFile(dictionary("HTML.ini", "&amp;=&\n&lt;=<\n&eacute;=\xC3\xA9\n"));
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&amp;text", "&text"},  // a known entity directly followed by text
        {"caf&eacute;&lt;", "caf\xC3\xA9<"},
        {"a &amp b", "a &amp b"},                // no right delimiter anywhere after it
        {"a & b &amp; c", "a & b &amp; c"},      // a stray "&" swallows the entity after it
        {"&AMP;", "&AMP;"},                      // case matters
        {"&unknown; &#38;", "&unknown; &#38;"},  // what the dictionary lacks passes through
        {"x;y&lt;", "x;y<"},                     // a right delimiter alone is plain text
    };
    for (const auto& c : cases) EXPECT_EQ(translator.Translate(c.in), c.out) << c.in;
}

TEST_F(EntityTranslatorTest, DelimitersCanBeChanged) {
    TEntityToCharTranslator translator;
    EXPECT_EQ(translator.LeftDelimiter(), '&');
    EXPECT_EQ(translator.RightDelimiter(), ';');
    translator.SetDictionaryFile(dictionary("d.ini", "[x]=1\n%=2\n"));
    translator.SetLeftDelimiter('[');
    translator.SetRightDelimiter(']');
    EXPECT_EQ(translator.Translate("a[x]b[y]"), "a1b[y]");
    // With both delimiters the same character a token is that one character.
    translator.SetLeftDelimiter('%');
    translator.SetRightDelimiter('%');
    EXPECT_EQ(translator.Translate("a%b%"), "a2b2");
}

TEST_F(EntityTranslatorTest, CharactersBecomeTheirDictionaryTexts) {
    TCharToEntityTranslator translator;
    EXPECT_EQ(translator.Translate("a&b"), "a&b");  // no dictionary yet
    translator.SetDictionaryFile(dictionary("Latin.ini", "&=&amp;\n<=&lt;\nab=never\n"));
    EXPECT_EQ(translator.Translate(""), "");
    EXPECT_EQ(translator.Translate("a&b<c"), "a&amp;b&lt;c");
    EXPECT_EQ(translator.Translate("ab"), "ab");  // keys longer than one character never match
}

TEST_F(EntityTranslatorTest, ADictionaryIsReadOncePerNameAndKeptWhenTheNextIsMissing) {
    TEntityToCharTranslator translator;
    const std::string file = dictionary("HTML.ini", "&amp;=&\n");
    translator.SetDictionaryFile(file);
    EXPECT_EQ(translator.DictionaryFile(), file);

    dictionary("HTML.ini", "&amp;=changed\n");
    translator.SetDictionaryFile(file);
    EXPECT_EQ(translator.Translate("&amp;"), "&");  // same name: not read again

    const std::string missing = (dir / "gone.ini").string();
    translator.SetDictionaryFile(missing);
    EXPECT_EQ(translator.DictionaryFile(), missing);
    EXPECT_EQ(translator.Translate("&amp;"), "&");  // the earlier mapping stays

    translator.SetDictionaryFile(file);  // a new name again: read anew
    EXPECT_EQ(translator.Translate("&amp;"), "changed");

    TEntityToCharTranslator fresh;
    fresh.SetDictionaryFile(missing);
    EXPECT_EQ(fresh.Translate("&amp;"), "&amp;");
}

TEST(EntityTranslatorHelpersTest, ReplaceWhitespaceAndReplaceCharKeepTheLength) {
    EXPECT_EQ(TCharToEntityTranslator::ReplaceWhitespace("a b\tc\nd\re", '_'), "a_b_c_d_e");
    EXPECT_EQ(TCharToEntityTranslator::ReplaceChar("a/b/c", '/', '\\'), "a\\b\\c");
}

// The dictionaries delivered beside the programs.
TEST(DeliveredDictionariesTest, HtmlIniDecodesNamedAndNumericEntities) {
    const char* bin = std::getenv("TRACKFERRY_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    TEntityToCharTranslator translator;
    translator.SetDictionaryFile(std::string(bin) + "/HTML.ini");
    EXPECT_EQ(translator.Translate("&amp;&lt;&gt;&quot;&apos;"), "&<>\"'");
    EXPECT_EQ(translator.Translate("caf&eacute; &euro;&nbsp;"), "caf\xC3\xA9 \xE2\x82\xAC\xC2\xA0");
    EXPECT_EQ(translator.Translate("&#38;&#x26;&#233;&#xE9;&#xe9;&#61;&#8217;"),
              "&&\xC3\xA9\xC3\xA9\xC3\xA9=\xE2\x80\x99");
}

TEST(DeliveredDictionariesTest, LatinIniEscapesWhatAnXmlAttributeCannotHold) {
    const char* bin = std::getenv("TRACKFERRY_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    TCharToEntityTranslator translator;
    translator.SetDictionaryFile(std::string(bin) + "/Latin.ini");
    // UTF-8 bytes of other characters pass unchanged.
    EXPECT_EQ(translator.Translate("R&B <\"x\"> 'y' \xC3\xA9"),
              "R&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos; \xC3\xA9");
}

}  // namespace
