#pragma once

namespace seams {

// Keeps the window alive during long work on the GUI thread: dispatches the
// window messages that are waiting.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void process_pending() = 0;
};

}  // namespace seams
