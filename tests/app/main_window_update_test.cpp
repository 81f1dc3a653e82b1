// "Check Update" against an update service on loopback, run by the test.
#include <QTimer>

#include <algorithm>

#include "loopback_http_server.h"
#include "main_window_fixture.h"
#include "platform/volume_id.h"
#include "update/qt_update_download.h"

namespace {

using testing_support::HttpAnswer;

class CheckUpdateTest : public testing_support::MainWindowFixture {
protected:
    // Points the update check at the loopback server through the environment. The destructor
    // removes the variable so that no later test reaches this server.
    CheckUpdateTest() { qputenv("TRACKFERRY_UPDATE_URL", QByteArray::fromStdString(server_.address())); }
    ~CheckUpdateTest() override { qunsetenv("TRACKFERRY_UPDATE_URL"); }

    // Checks for an update with this answer and waits for the message.
    void check_with(HttpAnswer answer) {
        server_.answer_with(std::move(answer));
        // Earlier messages and opened pages are cleared so the caller sees only this check's
        // results.
        dialogs_.shown.clear();
        shell_.opened.clear();
        trigger("CheckUpdate1");
        // The answer arrives asynchronously, so this waits until the window shows a message.
        ASSERT_TRUE(wait_for([&] { return !dialogs_.shown.empty(); }));
    }
    // Builds an update answer: a programdetails section with the latest version and the download
    // address, then a section named after that version.
    static std::string answer(const std::string& latest, const std::string& address) {
        return "[programdetails]\r\nname=Zumaro Trackferry\r\nlatestversion=" + latest + "\r\nprogramurl=" + address +
               "\r\n[" + latest + "]\r\ndate=2024-05-01\r\nsize=3 MB\r\n";
    }

    testing_support::LoopbackHttpServer server_;
};

TEST_F(CheckUpdateTest, ShowsTheVerdictAndOpensOnlyAWebPage) {
    open_window();
    const std::string page = "https://zumaro.example/download";
    // Each case pairs an answer with its one expected message and the pages opened. An equal
    // version opens nothing. An older or newer one opens the address only when it is an https
    // page. A body without a version is reported as an error.
    const struct {
        HttpAnswer answer;
        std::string message;
        std::vector<std::string> opened;
    } cases[] = {
        {{200, answer("2.06", page)}, "Your Version is up to date.", {}},
        {{200, answer("2.07", page)}, "Your Version: 2.06 current Version: 2.07. You use an old version", {page}},
        {{200, answer("2.05", page)}, "Your: 2.06 is greater as the current version:2.05.Please visit our website", {page}},
        {{200, answer("3.01", page)}, "Your Version: 2.06 current Version: 3.01. You use an old version", {page}},
        {{200, answer("2.07", "file:///etc/passwd")}, "Your Version: 2.06 current Version: 2.07. You use an old version", {}},
        {{200, answer("2.07", "javascript:alert(1)")}, "Your Version: 2.06 current Version: 2.07. You use an old version", {}},
        {{200, "<html>Welcome to the hotel network</html>"},
         "Error while update. Try again later Result: Error: no version in the answer", {}},
    };
    for (const auto& c : cases) {
        check_with(c.answer);
        EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{c.message}) << c.answer.body;
        EXPECT_EQ(dialogs_.shown[0].kind, "message");
        EXPECT_EQ(shell_.opened, c.opened) << c.answer.body;
        // After every check the status label is empty and the Timer2 watchdog is stopped.
        EXPECT_EQ(label("Label2"), "");
        EXPECT_FALSE(child<QTimer>("Timer2")->isActive());
    }

    // The first request carries the program id, this machine's volume serial and the running
    // version, with form-encoded content and a fixed user agent.
    const std::string request = server_.requests().front();
    EXPECT_TRUE(request.starts_with("GET /updatecheck.php?prog_id=8&u_id=" + platform::volume_serial_text() +
                                    "&current_ver=2.06 HTTP/1.1\r\n"))
        << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE; Win32)"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded"), std::string::npos) << request;
}

TEST_F(CheckUpdateTest, AFailedRequestShowsTheErrorAndDisarmsTheWatchdog) {
    open_window();
    check_with({500, "broken"});
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(dialogs_.shown[0].text.starts_with("Error while update. Try again later Result: "))
        << dialogs_.shown[0].text;
    EXPECT_FALSE(child<QTimer>("Timer2")->isActive());
    EXPECT_TRUE(shell_.opened.empty());

    // A body one byte over max_answer_size is refused as too large instead of being parsed.
    check_with({200, std::string(update::UpdateDownload::max_answer_size + 1, 'x')});
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"Error while update. Try again later Result: The answer is too large"});
}

TEST_F(CheckUpdateTest, NoAnswerInTimeSaysTheServerWasNotFoundAndALateAnswerStillCounts) {
    open_window();
    // A 200 ms limit while the server holds its answer lets the watchdog fire first; its message
    // shows both as a dialog and in Label2.
    child<update::UpdateDownload>("IEDownload1")->set_time_out(200);
    server_.answer_with({200, answer("2.07", "https://zumaro.example/download")});
    server_.hold_answers();
    trigger("CheckUpdate1");
    ASSERT_TRUE(wait_for([&] { return !dialogs_.shown.empty(); }));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Sorry Server not found. Are you Online??"});
    EXPECT_EQ(label("Label2"), "Sorry Server not found. Are you Online??");
    EXPECT_FALSE(child<QTimer>("Timer2")->isActive());

    // Released later, the held answer is still handled: a second message appears and the download
    // page opens.
    server_.release();
    ASSERT_TRUE(wait_for([&] { return dialogs_.shown.size() == 2; }));
    EXPECT_EQ(dialogs_.shown[1].text, "Your Version: 2.06 current Version: 2.07. You use an old version");
    EXPECT_EQ(shell_.opened, std::vector<std::string>{"https://zumaro.example/download"});
}

TEST_F(CheckUpdateTest, StatusLineFollowsTheDownload) {
    open_window();
    std::vector<std::string> statuses;
    // Queued behind the window's own handler, so it sees what the handler showed.
    QObject::connect(
        child<update::UpdateDownload>("IEDownload1"), &update::UpdateDownload::progress, window_.get(),
        [&] { statuses.push_back(label("Label2")); }, Qt::QueuedConnection);
    const std::string body = answer("2.06", "https://zumaro.example/download");
    check_with({200, body});
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Your Version is up to date."});
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front(), "Finding resource...");
    // Both counts are the body's byte length, so one progress step must report every byte of the
    // body as received.
    const std::string size = std::to_string(body.size());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Downloading data... (" + size + "/" + size + ")"),
              statuses.end())
        << testing::PrintToString(statuses);
    // The status line is cleared once the check ends.
    EXPECT_EQ(label("Label2"), "");
}

}  // namespace
