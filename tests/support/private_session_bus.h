#pragma once
// A D-Bus daemon of the test's own: nothing else on it, no services it could
// start, and open to other users, so a player that refuses to run as root can
// run as another user and still join it. Asked through dbus-send, so what a
// test checks does not pass through the code under test.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "background_program.h"
#include "temp_dir.h"

namespace testing_support {

class PrivateSessionBus {
public:
    // Starts the daemon in `folder` (made readable for other users). Throws
    // std::runtime_error with the reason when it cannot start.
    explicit PrivateSessionBus(const TempDir& folder);

    const std::string& address() const { return address_; }
    // The names on the bus now; empty when the bus does not answer.
    std::vector<std::string> names() const;
    // Waits for a name that starts with `prefix`; empty when none came in time.
    std::string wait_for_name(const std::string& prefix, std::chrono::milliseconds timeout) const;
    // A property as dbus-send prints it, without its type: "1", "\"Paused\"".
    std::string property(const std::string& destination, const std::string& interface,
                         const std::string& name) const;

private:
    std::string dbus_send(const std::vector<std::string>& arguments) const;

    std::string address_;
    std::unique_ptr<BackgroundProgram> daemon_;
};

}  // namespace testing_support
