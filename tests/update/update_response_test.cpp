/*
 * Tests for the update check: evaluate_response turns the server's answer text into a message, an
 * address to open and a failure flag, comparing the answered version with the running version.
 * failure_message builds the error text. Message patterns come from language.lng in the
 * application folder when that file exists. request_address builds the check URL, and status_text
 * maps a status code to a progress line.
 */
#include "update/update_response.h"

#include <gtest/gtest.h>

#include "temp_dir.h"
#include "update/update_request.h"

namespace {

using namespace std::string_literals;
using testing_support::TempDir;

// Builds a well-formed answer with CRLF line ends, whose [programdetails] section names the latest
// version and download address.
std::string answer(std::string_view latest, std::string_view address = "https://zumaro.example/download") {
    return "[programdetails]\r\nname=Zumaro Trackferry\r\nlatestversion=" + std::string(latest) +
           "\r\nprogramurl=" + std::string(address) + "\r\n[" + std::string(latest) + "]\r\ndate=2024-05-01\r\nsize=3 MB\r\n";
}

// Expected default patterns, filled with the latest version at %s; the running version 2.06 is
// already in the text.
constexpr std::string_view old_version = "Your Version: 2.06 current Version: %s. You use an old version";
constexpr std::string_view greater_version = "Your: 2.06 is greater as the current version:%s.Please visit our website";

// The pattern must contain %s, since find returning npos would make replace throw.
std::string filled(std::string_view pattern, std::string_view latest) {
    std::string text(pattern);
    return text.replace(text.find("%s"), 2, latest);
}

TEST(EvaluateResponse, ComparesMajorThenMinorAndOpensOnlyWebAddresses) {
    TempDir app_dir;
    const std::string download = "https://zumaro.example/download";
    // An empty opened field means the outcome must carry no address to open.
    const struct {
        std::string answer;
        std::string message;
        std::string opened;
    } cases[] = {
        {answer("2.06"), "Your Version is up to date.", ""},
        {answer("2.07"), filled(old_version, "2.07"), download},
        {answer("2.05"), filled(greater_version, "2.05"), download},
        {answer("3.01"), filled(old_version, "3.01"), download},  // a new major version is newer
        {answer("1.99"), filled(greater_version, "1.99"), download},
        {answer("2.6"), filled(old_version, "2.6"), download},  // not the same text, the same number
        {answer("\"2.07\""), filled(old_version, "2.07"), download},
        {answer("2.07", "HTTP://zumaro.example/dl"), filled(old_version, "2.07"), "HTTP://zumaro.example/dl"},
        {answer("2.07", "file:///etc/passwd"), filled(old_version, "2.07"), ""},
        {answer("2.07", "javascript:alert(1)"), filled(old_version, "2.07"), ""},
        {answer("2.07", "/usr/bin/xterm"), filled(old_version, "2.07"), ""},
        {answer("2.07", "http://"), filled(old_version, "2.07"), ""},
        {answer("2.07", ""), filled(old_version, "2.07"), ""},
        {"[programdetails]\nlatestversion=2.06\0garbage"s, "Your Version is up to date.", ""},
    };
    // Every case, even an older server version, is a success and not a failure.
    for (const auto& c : cases) {
        const update::UpdateOutcome outcome = update::evaluate_response(app_dir.path(), c.answer, "2.06");
        EXPECT_EQ(outcome.message, c.message) << c.answer;
        EXPECT_EQ(outcome.address_to_open, c.opened) << c.answer;
        EXPECT_FALSE(outcome.failed) << c.answer;
    }
}

TEST(EvaluateResponse, AnAnswerWithoutAVersionIsTheUpdateError) {
    TempDir app_dir;
    // Each text must end in the same fixed error: empty or non-INI text, a missing or non-numeric
    // version, a lone major or minor part, signs, a trailing letter, a major part too large to
    // parse, or a NUL before the section.
    const std::string not_versions[] = {"",
                                        "<html><body>Service unavailable</body></html>",
                                        answer(""),
                                        answer("latest"),
                                        answer("2"),
                                        answer("2."),
                                        answer(".06"),
                                        answer("2.06b"),
                                        answer("-2.07"),
                                        answer("2.+7"),
                                        answer("99999999999999999999.1"),
                                        "\0[programdetails]\nlatestversion=2.07"s};
    for (const std::string& text : not_versions) {
        const update::UpdateOutcome outcome = update::evaluate_response(app_dir.path(), text, "2.06");
        EXPECT_EQ(outcome.message, "Error while update. Try again later Result: Error: no version in the answer")
            << text;
        EXPECT_EQ(outcome.address_to_open, "") << text;
        EXPECT_TRUE(outcome.failed) << text;
    }
}

// A language file replaces both patterns. UPDATE takes the running then the latest version, and
// failure_message appends " Result: " and the reason to UPDATE_ERROR.
TEST(EvaluateResponse, MessagesComeFromTheLanguageFile) {
    TempDir app_dir;
    app_dir.write("language.lng", "[MISC]\nUPDATE=Alt: %s, neu: %s\nUPDATE_ERROR=Fehler\n");
    EXPECT_EQ(update::evaluate_response(app_dir.path(), answer("2.10"), "2.06").message, "Alt: 2.06, neu: 2.10");
    EXPECT_EQ(update::failure_message(app_dir.path(), "Connection refused"), "Fehler Result: Connection refused");
}

TEST(UpdateRequest, AddressAndStatusTexts) {
    // A trailing slash on the base is not doubled, and the id and version go into the query as
    // given.
    EXPECT_EQ(update::request_address("http://127.0.0.1:8080", "0A1B2C3D", "2.06"),
              "http://127.0.0.1:8080/updatecheck.php?prog_id=8&u_id=0A1B2C3D&current_ver=2.06");
    EXPECT_EQ(update::request_address("https://zumaro.example/service/", "00000000", "2.06"),
              "https://zumaro.example/service/updatecheck.php?prog_id=8&u_id=00000000&current_ver=2.06");

    EXPECT_EQ(update::status_text(1, 0, 0), "Finding resource...");
    // Code 5 appends progress and maximum in parentheses.
    EXPECT_EQ(update::status_text(5, 120, 480), "Downloading data... (120/480)");
    EXPECT_EQ(update::status_text(14, 0, 0), "Cache file name available...");
    // Codes 0 and 15 fall outside the known codes and give the fallback text.
    EXPECT_EQ(update::status_text(0, 0, 0), "Bindstatus Unknown");
    EXPECT_EQ(update::status_text(15, 0, 0), "Bindstatus Unknown");
}

}  // namespace
