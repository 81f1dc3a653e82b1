// The console's JSON layer: 8-bit texts carried through the library byte for byte.
#include "json_output.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using cli::Json;
using cli::json_line;
using cli::json_text;
using namespace std::string_literals;

// U+FDD0, which the layer uses to carry bytes through the library; as text it is valid UTF-8.
const std::string marker = "\xEF\xB7\x90";

TEST(JsonOutput, TextsKeepTheProjectsEscapes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"empty", "", R"("")"},
        {"valid UTF-8 as it is", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E",
         "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E\""},
        {"a Windows-1252 byte", "caf\xE9.mp3", R"("caf\udce9.mp3")"},
        {"bytes that start no UTF-8", "\x80\xBF\xC0\xC1\xF5\xFF",
         R"("\udc80\udcbf\udcc0\udcc1\udcf5\udcff")"},
        {"a sequence cut off by the end", "a\xE2\x82", R"("a\udce2\udc82")"},
        {"a sequence cut off by a character", "\xE2\x82z", R"("\udce2\udc82z")"},
        {"an overlong form", "\xE0\x80\xAF", R"("\udce0\udc80\udcaf")"},
        {"an encoded surrogate", "\xED\xA0\x80", R"("\udced\udca0\udc80")"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},
        {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
        {"text that reads like an escape", "\\udcff", R"("\\udcff")"},
        {"control characters, NUL too", "\t\n\r\b\f\x01\x1F\0"s,
         R"("\u0009\u000a\u000d\u0008\u000c\u0001\u001f\u0000")"},
        {"DEL, which JSON leaves as it is", "\x7F", "\"\x7F\""},
        {"the marker", marker, "\"" + marker + "\""},
        {"the marker before hex digits", marker + "dc41", "\"" + marker + "dc41\""},
        {"the marker twice", marker + marker, "\"" + marker + marker + "\""},
        {"the marker around a bad byte", marker + "\xFF" + marker, "\"" + marker + "\\udcff" + marker + "\""},
        {"the marker cut off", "\xEF\xB7", R"("\udcef\udcb7")"},
    };
    for (const Case& c : cases) EXPECT_EQ(json_line(json_text(c.bytes)), c.json + "\n") << c.what;
}

// The bytes a script restores from a JSON string of the console: \udcXX is the byte XX.
std::string restored(std::string_view line) {
    EXPECT_TRUE(line.starts_with('"') && line.ends_with("\"\n")) << line;
    const std::string_view json = line.substr(1, line.size() - 3);
    std::string bytes;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto c = static_cast<unsigned char>(json[i]);
        EXPECT_GE(c, 0x20) << "a raw control character in " << line;
        if (c != '\\') {
            bytes += json[i];
        } else if (json[++i] != 'u') {
            bytes += json[i];
        } else {
            const unsigned code = std::stoul(std::string(json.substr(i + 1, 4)), nullptr, 16);
            bytes += static_cast<char>(code >= 0xDC80 ? code - 0xDC00 : code);
            i += 4;
        }
    }
    return bytes;
}

// Every text of up to four pieces that meet at the edges the layer must get right
// comes back byte for byte.
TEST(JsonOutput, EveryTextComesBackWhole) {
    // The marker whole and cut, and what may follow it; UTF-8 whole and cut, and bytes
    // of no UTF-8; what JSON escapes, and what it leaves.
    const std::string pieces[] = {
        "",     marker, "\xEF\xB7",         "\xB7\x90", "\xEF", "\x90", "dc41", "0",    "\xC3\xA9", "\xC3",
        "\xA9", "\xFF", "\xF0\x9D\x84\x9E", "\"",       "\\",   "\n",   "\0"s,  "\x7F", "a"};
    const std::size_t n = std::size(pieces);
    for (std::size_t count = 0; count < n * n * n * n; ++count) {
        std::string text;
        for (std::size_t rest = count; rest > 0; rest /= n) text += pieces[rest % n];
        ASSERT_EQ(restored(json_line(json_text(text))), text);
    }
}

TEST(JsonOutput, ADocumentIsOneLineWithItsKeysInOrder) {
    const Json document{{"source", json_text("caf\xE9")},
                        {"entries", cli::json_texts({marker, "a\tb", ""})},
                        {"playlist", Json()},
                        {"space", {{"needed", 4096}, {"free", -1}}},
                        {"refused", false}};
    EXPECT_EQ(json_line(document), "{\"source\":\"caf\\udce9\",\"entries\":[\"" + marker +
                                       "\",\"a\\u0009b\",\"\"],\"playlist\":null,"
                                       "\"space\":{\"needed\":4096,\"free\":-1},\"refused\":false}\n");
}

}  // namespace
