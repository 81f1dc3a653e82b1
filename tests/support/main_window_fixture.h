#pragma once
// The main window on a temporary program folder, with scripted seams and
// English number formats, for window tests. Header only: the support library
// itself stays without Qt.

#include <QAction>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "fake_seams.h"
#include "named_child.h"
#include "temp_dir.h"

namespace testing_support {

class MainWindowFixture : public testing::Test {
protected:
    MainWindowFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Loading playlists moves the current folder.
    ~MainWindowFixture() override { std::filesystem::current_path(start_folder_); }

    TForm1& open_window(std::vector<std::string> arguments = {}) {
        window_ = std::make_unique<TForm1>(app::AppEnvironment{app_dir_ / "zumarotrackferry", std::move(arguments),
                                                               dialogs_, shell_, pump_, settings_});
        return *window_;
    }

    template <typename T>
    T* child(const char* name) {
        return testing_support::named_child<T>(*window_, name);
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    std::string label(const char* name) { return child<QLabel>(name)->text().toStdString(); }

    std::vector<std::string> entries() { return window_->track_list().entries(); }
    QTableView* list_view() { return child<QTableView>("ListBox1"); }

    // Selects rows as a user does in the view, then lets the panel follow.
    void select_rows(const std::vector<int>& rows) {
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = list_view()->model()->index(row, 0);
            selection.select(index, index);
        }
        list_view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        QCoreApplication::processEvents();
    }

    // Appends files as the window's own adding commands do, with the refresh.
    void add_entries(const std::vector<std::string>& paths) {
        window_->track_list().append(paths);
        window_->update_totals();
        window_->update_song_count();
        window_->update_list_extent();
    }

    // Runs the window's events until `done` holds; false when it did not within the time.
    static bool wait_for(const std::function<bool()>& done, int timeout_ms = 10000) {
        return QTest::qWaitFor(done, timeout_ms);
    }

    std::filesystem::path start_folder_ = std::filesystem::current_path();
    TempDir app_dir_;
    TempDir files_;
    ScriptedDialogs dialogs_;
    RecordingShell shell_;
    CountingEventPump pump_;
    MemorySettingsStore settings_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace testing_support
