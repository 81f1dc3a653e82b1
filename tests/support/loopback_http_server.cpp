/*
 * Runs an HTTP server on the loopback interface that handles one connection at a time. The
 * constructor binds to port 0 so the system picks a free port, reads that port back, and starts a
 * thread in serve(). serve() polls the listener so it sees stopping_ within one poll interval,
 * accepts each connection and passes it to answer(). answer() reads the request head, records it,
 * waits while answers are held, then sends the current answer and closes the connection. mutex_
 * guards answer_, holding_, stopping_ and requests_ between the test thread and the server thread.
 */
#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

// Bounds how long serve() can go without checking stopping_, and so how long the destructor's join
// waits.
constexpr int poll_interval_ms = 50;

std::string reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        // Any other status gets a generic reason phrase; only the number carries meaning here.
        default: return "Status";
    }
}

void send_all(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL keeps a client that already closed from raising SIGPIPE in the test
        // process.
        const ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away; nothing to tell it
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts only after the listener is bound and the port known, because serve() uses
    // both.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes an answer() held by hold_answers(), which then returns without sending, so join() does
    // not block forever.
    released_.notify_all();
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackHttpServer::answer_with(HttpAnswer answer) {
    const std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
}

void LoopbackHttpServer::hold_answers() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void LoopbackHttpServer::release() {
    {
        const std::lock_guard lock(mutex_);
        holding_ = false;
    }
    released_.notify_all();
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::serve() {
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd waiting{listener_, POLLIN, 0};
        // Timeouts and poll errors both go back to the stopping_ check.
        if (::poll(&waiting, 1, poll_interval_ms) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
        ::close(connection);
    }
}

void LoopbackHttpServer::answer(int connection) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd readable{connection, POLLIN, 0};
        // A client silent for 5 s is dropped, and its request is never recorded.
        if (::poll(&readable, 1, 5000) <= 0) return;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    // Only the head is kept; any body bytes already read are thrown away.
    head.resize(head.find("\r\n\r\n"));

    std::unique_lock lock(mutex_);
    // Recorded before the hold, so a test can see that a held request arrived.
    requests_.push_back(head);
    released_.wait(lock, [this] { return !holding_ || stopping_; });
    if (stopping_) return;
    // A copy lets the lock go before sending, so answer_with() and requests() never wait on a slow
    // client.
    const HttpAnswer answer = answer_;
    lock.unlock();
    send_all(connection, "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) +
                             "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(answer.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + answer.body);
}

}  // namespace testing_support
