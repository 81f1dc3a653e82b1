/*
 * Opens a sound device through libout123 for each format asked of it. DeviceDestination keeps the
 * module list and the device name, and each open builds a DeviceOutput that owns one handle,
 * started for 16-bit signed samples. Playing pushes bytes until the device has taken them all or
 * takes none. Any library failure becomes an OutputError carrying the library's own text.
 */
#include "playback/device_output.h"

#include <out123.h>

#include <memory>

namespace playback {
namespace {

// One libout123 handle, opened on a device and started in one format.
class DeviceOutput : public WaveOutput {
public:
    DeviceOutput(const std::string& drivers, const std::string& device, audio::WaveFormat format)
        : handle_(out123_new(), &out123_del) {
        if (handle_ == nullptr) throw OutputError("out123: cannot create an output handle");
        // Quiet mode keeps the library from printing its own messages; failures reach the caller
        // only through the thrown OutputError.
        out123_param_int(handle_.get(), OUT123_FLAGS, OUT123_QUIET);
        // An empty device name passes null, so each module uses its default device.
        if (out123_open(handle_.get(), drivers.c_str(), device.empty() ? nullptr : device.c_str()) != OUT123_OK)
            fail("No sound device could be opened (tried " + drivers + ")");
        if (out123_start(handle_.get(), format.rate, format.channels, MPG123_ENC_SIGNED_16) != OUT123_OK)
            fail("The sound device does not take " + std::to_string(format.rate) + " Hz with " +
                 std::to_string(format.channels) + " channels");
    }
    void play(std::span<const unsigned char> samples) override {
        while (!samples.empty()) {
            // out123_play takes void*, but only reads.
            const std::size_t taken =
                out123_play(handle_.get(), const_cast<unsigned char*>(samples.data()), samples.size());
            // Zero bytes taken with an error code set is a failure; zero without one ends playing
            // quietly below.
            if (taken == 0 && out123_errcode(handle_.get()) != OUT123_OK) fail("Sound output failed");
            if (taken == 0) return;  // the device takes nothing more; what is left cannot be heard
            samples = samples.subspan(taken);
        }
    }
    void drain() override { out123_drain(handle_.get()); }
    // Drop throws away what the device still buffers, where drain waits until it has been played.
    void discard() override { out123_drop(handle_.get()); }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw OutputError(what + ": " + out123_strerror(handle_.get()));
    }

    // Deleting the handle closes the device too.
    std::unique_ptr<out123_handle, decltype(&out123_del)> handle_;
};

}  // namespace

DeviceDestination::DeviceDestination(std::string drivers, std::string device)
    : drivers_(std::move(drivers)), device_(std::move(device)) {}

std::unique_ptr<WaveOutput> DeviceDestination::open(audio::WaveFormat format) {
    return std::make_unique<DeviceOutput>(drivers_, device_, format);
}

}  // namespace playback
