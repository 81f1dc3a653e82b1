#include "playback/sound_destination.h"

#include "playback/device_output.h"
#include "playback/wav_file_output.h"

namespace playback {

// A null or empty name selects the sound device; any other name makes the output go to that WAV
// file.
std::unique_ptr<SoundDestination> sound_destination(const char* wav_file) {
    if (wav_file != nullptr && *wav_file != '\0') return std::make_unique<WavFileDestination>(wav_file);
    return std::make_unique<DeviceDestination>();
}

}  // namespace playback
