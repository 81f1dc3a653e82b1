// Names made safe for FAT, exFAT and NTFS sticks, and the key their clashes are found by.
#include "devices/device_names.h"

#include <gtest/gtest.h>

namespace {

std::string repeated(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

const std::string e_acute = "\xC3\xA9";        // 2 bytes, 1 UTF-16 unit
const std::string emoji = "\xF0\x9F\x98\x80";  // 4 bytes, 2 UTF-16 units

TEST(DeviceNames, MakesEachComponentOneTheTargetHolds) {
    const struct {
        std::string component;
        std::string device;
    } cases[] = {
        // Already safe: byte for byte, also when it is not UTF-8.
        {"07_Caf\xC3\xA9 (live) [2019] #1 & more.mp3", "07_Caf\xC3\xA9 (live) [2019] #1 & more.mp3"},
        {".hidden", ".hidden"},
        {"caf\xE9\xFF.mp3", "caf\xE9\xFF.mp3"},
        {repeated(e_acute, 200) + ".mp3", repeated(e_acute, 200) + ".mp3"},  // 404 bytes but 204 units
        // Refused characters and control bytes.
        {"a\"b*c:d<e>f?g\\h|i.mp3", "a_b_c_d_e_f_g_h_i.mp3"},
        {"tab\there\x01\x1F\x7F.mp3", "tab_here___.mp3"},
        // Trailing dots and spaces, dropped until none is left.
        {"Vol. 2. . ", "Vol. 2"},
        {"song.mp3 ", "song.mp3"},
        {"...", "_"},
        {".", "_"},
        {"..", "_"},
        {" ", "_"},
        {"", "_"},
        {"*", "_"},
        // Over 255 UTF-16 units: the stem is cut, a short extension stays.
        {repeated("a", 300) + ".mp3", repeated("a", 251) + ".mp3"},
        {repeated(e_acute, 300) + ".mp3", repeated(e_acute, 251) + ".mp3"},
        {repeated("a", 250) + emoji + "b.mp3", repeated("a", 250) + ".mp3"},  // the pair does not fit
        {repeated("a", 249) + emoji + "b.mp3", repeated("a", 249) + emoji + ".mp3"},
        {repeated("\xFF", 300), repeated("\xFF", 255)},  // a byte that is not UTF-8 counts one unit
        {repeated("a", 249) + ". " + repeated("b", 60) + ".mp3", repeated("a", 249) + ".mp3"},
        {repeated("a", 300) + ".an extension too long", repeated("a", 255)},
        // Reserved device stems get "_" whatever their case and extension.
        {"CON", "CON_"},
        {"CON.mp3", "CON_.mp3"},
        {"con.mp3", "con_.mp3"},
        {"Nul", "Nul_"},
        {"prn.txt", "prn_.txt"},
        {"AUX", "AUX_"},
        {"com1.tar.gz", "com1_.tar.gz"},
        {"LPT9.wav", "LPT9_.wav"},
        {"nul. ", "nul_"},
        {"CON.mp3 " + repeated("x", 300), "CON_.mp3 " + repeated("x", 246)},
        // Not reserved.
        {"COM10", "COM10"},
        {"COM0", "COM0"},
        {"Console.mp3", "Console.mp3"},
        {"my con.mp3", "my con.mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(devices::device_name(c.component), c.device) << c.component;
}

TEST(DeviceNames, NumberedNamesGoBeforeTheExtensionAndKeepTheNumber) {
    struct Case {
        const char* name;
        int n;
        std::size_t units;
        const char* numbered;
    };
    const Case cases[] = {
        {"a.mp3", 2, 0, "a (2).mp3"},
        {"README", 2, 0, "README (2)"},
        {"a.b.mp3", 4, 0, "a.b (4).mp3"},
        {".hidden", 2, 0, ".hidden (2)"},
        {"A long song name.mp3", 2, 16, "A long s (2).mp3"},  // the stem gives way
        {"Cut at a space.mp3", 3, 15, "Cut at (3).mp3"},      // no space left before the number
        {"01.mp3", 2, 7, "2.mp3"},                            // no room for a letter of the stem
        {"01.mp3", 12, 4, "12"},                              // nor for the extension
        {"x.averyveryverylongextension", 2, 12, "x.averyv (2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(devices::numbered_within(c.name, c.n, c.units), c.numbered) << c.name;
}

TEST(DeviceNames, KeyFoldsTheLetterCasesTheTargetIgnores) {
    const struct {
        std::string name;
        std::string key;
    } cases[] = {
        {"Track 01.MP3", "track 01.mp3"},
        {"\xC3\x89T\xC3\x89 \xC3\x9C \xC3\x98", "\xC3\xA9t\xC3\xA9 \xC3\xBC \xC3\xB8"},  // ÉTÉ Ü Ø
        {"\xC3\x97\xC3\x9F\xC3\xBF", "\xC3\x97\xC3\x9F\xC3\xBF"},                        // × ß ÿ stay
        {"\xC4\x80\xC5\x81\xC3\x93\xC5\xB9\xC5\x87\xC5\xB8",                             // ĀŁÓŹŇŸ
         "\xC4\x81\xC5\x82\xC3\xB3\xC5\xBA\xC5\x88\xC3\xBF"},
        {"\xC4\xB0\xC4\xB1", "\xC4\xB0\xC4\xB1"},      // İ ı stay
        {"\xCE\x91\xCE\xA9\xCE\x86\xCE\x8F \xCF\x82",  // ΑΩΆΏ ς
         "\xCE\xB1\xCF\x89\xCE\xAC\xCF\x8E \xCF\x83"},
        {"\xD0\x9C\xD0\xAF \xD0\x81\xD0\x8F", "\xD0\xBC\xD1\x8F \xD1\x91\xD1\x9F"},  // МЯ ЁЏ
        {emoji + "\xE2\x82\xAC", emoji + "\xE2\x82\xAC"},  // €: three bytes, no case
        {"\xFF\xC3\x89\xC3", "\xFF\xC3\xA9\xC3"},          // bytes that are not UTF-8 stay
        {"\xE2\xC3\x89", "\xE2\xC3\xA9"},  // a broken sequence does not swallow the next letter
    };
    for (const auto& c : cases) EXPECT_EQ(devices::device_name_key(c.name), c.key) << c.name;
    EXPECT_EQ(devices::device_name_key("Caf\xC3\xA9.mp3"), devices::device_name_key("CAF\xC3\x89.MP3"));
}

}  // namespace
