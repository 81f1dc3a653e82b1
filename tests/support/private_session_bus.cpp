/*
 * Starts a dbus-daemon from a configuration written into the given folder and asks it questions
 * only through the dbus-send tool. The constructor writes the configuration, sets the socket
 * address, launches the daemon as a BackgroundProgram and polls names() until the bus answers.
 * Every query goes through dbus_send, which adds the bus address, --print-reply and a five-second
 * reply timeout, and turns a failed run into an empty string. names() and property() therefore
 * read "no answer" as an empty result. property() always asks the object at the MPRIS player path.
 */
#include "private_session_bus.h"

#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

const std::string mpris_path = "/org/mpris/MediaPlayer2";

// The policy lets any user connect, send to any destination, eavesdrop and own any name, so a
// player started as another user can take its name. The bus listens only on the given socket path
// and authenticates with EXTERNAL.
std::string bus_configuration(const std::filesystem::path& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" + socket.string() + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(const TempDir& folder) {
    const auto daemon = find_on_path("dbus-daemon");
    if (daemon.empty()) throw std::runtime_error("dbus-daemon is not installed");
    if (find_on_path("dbus-send").empty()) throw std::runtime_error("dbus-send is not installed");
    // Sets mode 0755 on the folder so another user can reach the socket inside it. The
    // configuration's allow user="*" is needed as well.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    const auto socket = folder / "bus";
    const auto configuration = folder.write("bus.conf", bus_configuration(socket));
    // Set before the daemon starts, because names() in the wait loop below sends to this address.
    address_ = "unix:path=" + socket.string();
    // With --nofork the started process stays the daemon itself, so running() reports whether the
    // bus is still alive. The daemon runs in the folder and its output goes to bus.log, which is
    // quoted when startup fails.
    daemon_ = std::make_unique<BackgroundProgram>(
        daemon, std::vector<std::string>{"--config-file=" + configuration.string(), "--nofork", "--nopidfile"},
        BackgroundOptions{{}, folder.path(), folder / "bus.log", {}});
    // A running bus always lists at least its own name, so a non-empty names() means it answers.
    // The loop polls every 20 ms for up to 10 s. It throws early if the daemon has already exited.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (names().empty()) {
        if (!daemon_->running() || std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the private D-Bus daemon did not start: " + read_file(folder / "bus.log"));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PrivateSessionBus::dbus_send(const std::vector<std::string>& arguments) const {
    std::vector<std::string> all{"--bus=" + address_, "--print-reply", "--reply-timeout=5000"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // Looks dbus-send up on PATH for each call and runs it in the current folder. A non-zero exit,
    // such as an unknown destination or a timeout, yields "" rather than an exception.
    const ProgramRun run = run_program(find_on_path("dbus-send"), all, ".");
    return run.exit_code == 0 ? run.out : std::string();
}

std::vector<std::string> PrivateSessionBus::names() const {
    std::vector<std::string> found;
    std::istringstream reply(dbus_send({"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus.ListNames"}));
    for (std::string line; std::getline(reply, line);) {
        const auto open = line.find("string \"");
        // The text "string \"" is 8 characters long, so the name runs from just past it to the
        // last quote on the line. For example, `   string ":1.0"` gives ":1.0". Lines without that
        // text, such as the array header, are skipped.
        if (open != std::string::npos) found.push_back(line.substr(open + 8, line.rfind('"') - open - 8));
    }
    return found;
}

std::string PrivateSessionBus::wait_for_name(const std::string& prefix, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Asks first and sleeps 100 ms between rounds. A zero or negative timeout returns "" without
    // asking the bus at all.
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : names())
            if (name.starts_with(prefix)) return name;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

std::string PrivateSessionBus::property(const std::string& destination, const std::string& interface,
                                        const std::string& name) const {
    const std::string reply = dbus_send({"--dest=" + destination, mpris_path, "org.freedesktop.DBus.Properties.Get",
                                         "string:" + interface, "string:" + name});
    // A reply looks like `variant       string "Paused"`. Skipping the 7 characters of "variant"
    // and then one word drops the type, which leaves `"Paused"`, or "1" for an int32. Without
    // "variant", for example on a failed call, the result is "".
    const auto variant = reply.find("variant");
    if (variant == std::string::npos) return {};
    std::istringstream value(reply.substr(variant + 7));
    std::string type;
    std::string text;
    value >> type;
    std::getline(value >> std::ws, text);
    return text;
}

}  // namespace testing_support
