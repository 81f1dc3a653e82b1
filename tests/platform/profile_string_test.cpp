/*
 * Tests ProfileFile and read_profile_string, an INI reader with Windows lookup rules. Lookups trim
 * blanks, strip one matching pair of quotes, match section and key case-insensitively, take the
 * first duplicate and fall back to a default. The lookup cases are a parameterised table whose
 * test names come from case_name. Further tests cover the 2047-character value limit, unreadable
 * files, and sections() listing every section with the line numbers of its keys.
 */
#include "platform/profile_string.h"

#include <gtest/gtest.h>

#include <cctype>

#include "temp_dir.h"

namespace {

using platform::ProfileFile;

struct LookupCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
};

const LookupCase lookup_cases[] = {
    {"plain value", "[MAIN]\nBUTTON1=Add\n", "MAIN", "BUTTON1", "Add"},
    {"blanks trimmed", "[MAIN]\n  BUTTON1 \t=   Add it  \n", "MAIN", "BUTTON1", "Add it"},
    {"double quotes removed", "[MAIN]\nBUTTON1=\"  Add \"\n", "MAIN", "BUTTON1", "  Add "},
    {"single quotes removed", "[MAIN]\nBUTTON1='Add'\n", "MAIN", "BUTTON1", "Add"},
    {"only one pair removed", "[MAIN]\nBUTTON1=\"\"Add\"\"\n", "MAIN", "BUTTON1", "\"Add\""},
    {"mismatched quotes kept", "[MAIN]\nBUTTON1=\"Add'\n", "MAIN", "BUTTON1", "\"Add'"},
    {"value after the first equals", "[MAIN]\nK=a=b\n", "MAIN", "K", "a=b"},
    {"section and key in other case", "[main]\nbutton1=Add\n", "Main", "BUTTON1", "Add"},
    {"empty value is empty", "[MAIN]\nBUTTON1=\n", "MAIN", "BUTTON1", ""},
    {"missing key gives default", "[MAIN]\nOTHER=x\n", "MAIN", "BUTTON1", "default"},
    {"missing section gives default", "[MISC]\nBUTTON1=x\n", "MAIN", "BUTTON1", "default"},
    {"key of another section not found", "[MISC]\nA=1\n[MAIN]\nB=2\n", "MISC", "B", "default"},
    {"CR LF line ends", "[MAIN]\r\nBUTTON1=Add\r\nB=2\r\n", "MAIN", "B", "2"},
    {"first of two keys wins", "[MAIN]\nK=1\nK=2\n", "MAIN", "K", "1"},
    {"first of two sections wins", "[MAIN]\nA=1\n[MAIN]\nK=2\n", "MAIN", "K", "default"},
    {"UTF-8 mark before the first section", "\xEF\xBB\xBF[MAIN]\nK=1\n", "MAIN", "K", "1"},
    {"keys before any section ignored", "K=1\n[MAIN]\n", "MAIN", "K", "default"},
};

class ProfileLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, FindsValueWithWindowsRules) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(ProfileFile(c.text).value(c.section, c.key, "default"), c.expected);
}

// Lets gtest print a failing parameter by its name instead of its raw fields.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

// gtest test names allow only letters, digits and underscores, so every other character becomes an
// underscore: "CR LF line ends" becomes CR_LF_line_ends.
std::string case_name(const testing::TestParamInfo<LookupCase>& param) {
    std::string name = param.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLookup, testing::ValuesIn(lookup_cases), case_name);

TEST(ProfileFile, LongValuesAreCutTo2047Characters) {
    const std::string text = "[S]\nK=" + std::string(3000, 'x') + "\n";
    // A value of 3000 x's comes back as its first 2047 characters.
    EXPECT_EQ(ProfileFile(text).value("S", "K", "").size(), 2047u);
}

TEST(ProfileFile, UnreadableFileBehavesAsEmpty) {
    testing_support::TempDir dir;
    // A missing file gives the caller's default.
    EXPECT_EQ(platform::read_profile_string(dir / "missing.ini", "S", "K", "fallback"), "fallback");
    // A folder in place of the file cannot be read either.
    std::filesystem::create_directory(dir / "folder.ini");
    EXPECT_EQ(platform::read_profile_string(dir / "folder.ini", "S", "K", "fallback"), "fallback");
}

// Readers that name a line in their messages count lines as an editor does:
// CR LF, LF or CR alone each end one.
TEST(ProfileFile, ListsEverySectionWithTheLinesOfItsKeys) {
    // Lines: 1 K=outside, before any section, so ignored; 2 [First]; 3 blank; 4 " A = 1 "; 5 "no
    // equals", skipped; 6 [Empty], ended by a lone CR; 7 [first]; 8 B='2'; 9 A=3.
    const ProfileFile file("K=outside\r\n[First]\r\n\r\n A = 1 \r\nno equals\n[Empty]\r[first]\nB='2'\nA=3\n");
    const auto sections = file.sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "First");
    EXPECT_EQ(sections[0].line, 2u);
    ASSERT_EQ(sections[0].keys.size(), 1u);
    EXPECT_EQ(sections[0].keys[0].key, "A");
    EXPECT_EQ(sections[0].keys[0].value, "1");
    EXPECT_EQ(sections[0].keys[0].line, 4u);
    EXPECT_EQ(sections[1].name, "Empty");
    EXPECT_EQ(sections[1].line, 6u);
    EXPECT_TRUE(sections[1].keys.empty());
    // A repeated section stays apart; lookups still find only the first.
    EXPECT_EQ(sections[2].name, "first");
    EXPECT_EQ(sections[2].line, 7u);
    ASSERT_EQ(sections[2].keys.size(), 2u);
    EXPECT_EQ(sections[2].keys[0].value, "2");
    EXPECT_EQ(sections[2].keys[1].line, 9u);
    // FIRST matches the first section, First, which has no B, so the B in the repeated section is
    // never found.
    EXPECT_EQ(file.value("FIRST", "B", "default"), "default");
}

}  // namespace
