#pragma once
// Where the internal player's sound goes. A destination opens one output per
// played file, in the file's format; the output takes the decoded samples at
// the pace a listener hears them.

#include <memory>
#include <span>
#include <stdexcept>

#include "audio/mpg123_decoder.h"

namespace playback {

// No output could be opened or written: no sound device, a WAV file that
// cannot be written.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    // Blocks until the samples were taken, as a sound device does.
    virtual void play(std::span<const unsigned char> samples) = 0;
    // Waits until everything taken has been heard.
    virtual void drain() = 0;
    // Drops what has been taken but not yet heard.
    virtual void discard() = 0;
};

class SoundDestination {
public:
    virtual ~SoundDestination() = default;
    // Throws OutputError when there is nowhere to play.
    virtual std::unique_ptr<WaveOutput> open(audio::WaveFormat format) = 0;
};

}  // namespace playback
