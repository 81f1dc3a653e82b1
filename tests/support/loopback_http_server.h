#pragma once
// A small HTTP server on 127.0.0.1 (a free port) for tests of code that asks
// a web service. It runs on its own thread, so a test can use it both from an
// event loop and while a separate program runs. It answers every request with
// the answer set last, or holds requests unanswered until released.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct HttpAnswer {
    int status = 200;
    std::string body;
};

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:PORT/"
    std::string address() const;

    void answer_with(HttpAnswer answer);
    // Requests from now on get no answer until release().
    void hold_answers();
    void release();

    // The head (request line and header lines) of every request received so far.
    std::vector<std::string> requests() const;

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    HttpAnswer answer_;
    bool holding_ = false;
    bool stopping_ = false;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testing_support
