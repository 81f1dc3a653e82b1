#pragma once
#include <QMessageBox>

#include "seams/error_reporter.h"

// The tag layer's error box: modal for the whole program, then the work goes on.
class QtErrorReporter : public seams::ErrorReporter {
public:
    void report(std::string_view text) override {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
};
