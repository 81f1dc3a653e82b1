// `trackferry update-check` run as a process against a server on loopback.
#include <gtest/gtest.h>

#include "loopback_http_server.h"
#include "platform/volume_id.h"
#include "program_run.h"
#include "temp_dir.h"

namespace {

using testing_support::built_program;
using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;
using testing_support::run_program;
using testing_support::TempDir;

TEST(UpdateCheckCommand, PrintsWhatTheWindowWouldShow) {
    TempDir dir;
    LoopbackHttpServer server;
    const struct {
        HttpAnswer answer;
        std::string out;
        std::string err = "";
        int exit_code = 0;
    } cases[] = {
        {{200, "[programdetails]\nlatestversion=2.06\nprogramurl=https://zumaro.example/dl\n"},
         "Your Version is up to date.\n"},
        {{200, "[programdetails]\nlatestversion=2.07\nprogramurl=https://zumaro.example/dl\n"},
         "Your Version: 2.06 current Version: 2.07. You use an old version\nDownload page: https://zumaro.example/dl\n"},
        {{200, "[programdetails]\nlatestversion=2.07\nprogramurl=file:///etc/passwd\n"},
         "Your Version: 2.06 current Version: 2.07. You use an old version\n"},
        {{200, "not an answer"}, "", "Error while update. Try again later Result: Error: no version in the answer\n", 3},
    };
    // The same server answers each run with the next case's reply. A version equal to 2.06 is up
    // to date, and 2.07 is reported as old. A download address that does not use a web scheme is
    // left out. A reply without a version goes to standard error with exit 3.
    for (const auto& c : cases) {
        server.answer_with(c.answer);
        const auto run = run_program(built_program("trackferry"),
                                     {"update-check", "--url", server.address(), "--app-dir", dir.path().string()},
                                     dir.path());
        EXPECT_EQ(run.exit_code, c.exit_code) << c.answer.body;
        EXPECT_EQ(run.out, c.out) << c.answer.body;
        EXPECT_EQ(run.err, c.err) << c.answer.body;
    }
    // One request is sent per run.
    ASSERT_EQ(server.requests().size(), std::size(cases));
    // The query carries the program id, this machine's volume serial and the running version,
    // 2.06.
    EXPECT_TRUE(server.requests().front().starts_with("GET /updatecheck.php?prog_id=8&u_id=" +
                                                      platform::volume_serial_text() +
                                                      "&current_ver=2.06 HTTP/1.1\r\n"))
        << server.requests().front();
}

TEST(UpdateCheckCommand, AFailedRequestPrintsTheUpdateErrorOnStandardError) {
    TempDir dir;
    LoopbackHttpServer server;
    // A server error ends with exit 3, and the message on standard error includes the HTTP reason
    // phrase.
    server.answer_with({500, "oops"});
    const auto failed = run_program(built_program("trackferry"),
                                    {"update-check", "--url", server.address(), "--app-dir", dir.path().string()},
                                    dir.path());
    EXPECT_EQ(failed.exit_code, 3);
    EXPECT_EQ(failed.out, "");
    EXPECT_TRUE(failed.err.starts_with("Error while update. Try again later Result: ")) << failed.err;
    EXPECT_NE(failed.err.find("Internal Server Error"), std::string::npos) << failed.err;

    // An extra argument is a usage error with exit 2, and it is refused before any request is
    // sent.
    const auto bad = run_program(built_program("trackferry"), {"update-check", "extra"}, dir.path());
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_TRUE(bad.out.empty());
}

}  // namespace
