#pragma once
// The default sound device through libout123, one library handle per output.

#include <string>

#include "playback/wave_output.h"

namespace playback {

class DeviceDestination : public SoundDestination {
public:
    // `drivers`: libout123's output modules to try, in order; `device`: empty
    // for each module's default device.
    explicit DeviceDestination(std::string drivers = default_drivers, std::string device = {});
    std::unique_ptr<WaveOutput> open(audio::WaveFormat format) override;

    // Modules that reach a real device. The library's stand-ins that accept
    // sound and play it nowhere are left out, so a machine without a sound
    // device is told as such instead of playing into the void.
    static constexpr const char* default_drivers = "pulse,alsa,oss";

private:
    std::string drivers_;
    std::string device_;
};

}  // namespace playback
