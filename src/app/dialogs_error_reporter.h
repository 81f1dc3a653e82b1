#pragma once
// The tag layer's error box in the running program: shown through the Dialogs
// seam with an error icon, then the work goes on.

#include "seams/dialogs.h"
#include "seams/error_reporter.h"

namespace app {

class DialogsErrorReporter : public seams::ErrorReporter {
public:
    explicit DialogsErrorReporter(seams::Dialogs& dialogs) : dialogs_(dialogs) {}
    void report(std::string_view text) override {
        dialogs_.message_box(text, "Error", seams::MessageIcon::Error, seams::MessageButtons::Ok);
    }

private:
    seams::Dialogs& dialogs_;
};

}  // namespace app
