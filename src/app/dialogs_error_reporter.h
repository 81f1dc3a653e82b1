#pragma once
// The tag layer's box for an unexpected failure, shown through the program's
// dialogs: caption "Error", an error icon and OK; then the work goes on.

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
