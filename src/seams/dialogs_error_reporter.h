#pragma once
#include "seams/dialogs.h"
#include "seams/error_reporter.h"

namespace seams {

// The tag layer's error box shown through the dialogs of the window that
// uses the tag layer, so it is answered like every other message there.
class DialogsErrorReporter : public ErrorReporter {
public:
    explicit DialogsErrorReporter(Dialogs& dialogs) : dialogs_(dialogs) {}
    void report(std::string_view text) override {
        dialogs_.message_box(text, "Error", MessageIcon::Error, MessageButtons::Ok);
    }

private:
    Dialogs& dialogs_;
};

}  // namespace seams
