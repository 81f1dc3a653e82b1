#pragma once
// The main window on a temporary program folder, with scripted seams and
// English number formats, for window tests. Header only: the support library
// itself stays without Qt.

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "fake_seams.h"
#include "temp_dir.h"

namespace testing_support {

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    TForm1& open_window(std::vector<std::string> arguments = {}) {
        window_ = std::make_unique<TForm1>(app::AppEnvironment{app_dir_ / "zumarotrackferry", std::move(arguments),
                                                               dialogs_, shell_, pump_, settings_});
        return *window_;
    }

    template <typename T>
    T* child(const char* name) {
        T* found = window_->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    std::string label(const char* name) { return child<QLabel>(name)->text().toStdString(); }

    // Runs the window's events until `done` holds; false when it did not within the time.
    static bool wait_for(const std::function<bool()>& done, int timeout_ms = 10000) {
        return QTest::qWaitFor(done, timeout_ms);
    }

    TempDir app_dir_;
    ScriptedDialogs dialogs_;
    RecordingShell shell_;
    CountingEventPump pump_;
    MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace testing_support
