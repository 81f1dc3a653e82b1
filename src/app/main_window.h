#pragma once
// The main window: toolbar, menus, track list, totals and options. Handlers
// collect input, call the logic and show results; they hold no algorithm.

#include <QMainWindow>

#include <cstdint>
#include <functional>

#include "app/app_environment.h"
#include "app/options_file.h"
#include "tracklist/totals.h"
#include "tracklist/track_list.h"

class QAction;
class QActionGroup;
class QByteArray;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;
class MenuChangeWatcher;

namespace tracklist {
class TrackListModel;
}
namespace playlists {
struct LoadedPlaylist;
}
namespace copy {
class IsoImageJob;
}
namespace update {
class UpdateDownload;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate.
    explicit TForm1(app::AppEnvironment environment, QWidget* parent = nullptr);
    ~TForm1() override;

    tracklist::TrackList& track_list() { return track_list_; }
    std::int32_t song_count() const { return song_count_; }
    std::int64_t size_total() const { return size_total_; }
    bool break_flag() const { return break_flag_; }
    // The folder last chosen in the folder dialog, shared by the copy commands,
    // the ISO image and the folder scan; kept for the run, never saved.
    const std::string& target_folder() const { return target_folder_; }
    void set_target_folder(std::string folder) { target_folder_ = std::move(folder); }
    int list_extent() const;
    // Music plays: the internal player is playing or a media player is being
    // followed. Deleting entries is refused meanwhile.
    bool playback_runs() const;
    app::Options current_options() const;

    // Refresh operations the changing commands call after the list changed.
    void update_song_count();
    void update_totals();
    void update_list_extent();

    // Handlers.
    void Saveoption1Click();
    void CheckBox2Click();
    void cbb1Change();
    void Label1Click();
    void JvxSpeedButton4Click();
    void FormCloseQuery();

    // Playlist loading (main_window_playlists.cpp).
    void add_playlist();
    void HistoryList1Click(const std::string& file_name);
    void load_command_line_playlist(const std::vector<std::string>& arguments);
    // For the drop handler: true when the file was read as a playlist, false
    // when it is to be added as a track itself. The drop handler refreshes.
    bool load_dropped_playlist(const std::string& path);

    // The tag window (main_window_tags.cpp).
    void ViewMP3Infos1Click();

    // Disc image of the target and plug-in launchers (main_window_iso.cpp, main_window_plugins.cpp).
    void MakeISOfromTarget1Click();
    void create_isoWriteDone();
    void Discmill1Click();
    void Tagsmith1Click();
    void Discforge1Click();
    void MainMenu1Change();

    // Update check (main_window_update.cpp).
    void CheckUpdate1Click();
    void IEDownload1Progress(int status_code, qint64 progress, qint64 progress_max);
    void IEDownload1Data(const QByteArray& answer);
    void IEDownload1Complete(int result, const QString& description);
    void Timer2Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Layout of the window and its menus (main_window_layout.cpp, main_window_menus.cpp).
    void build_window();
    void build_panel1(QWidget* client);
    void build_toolbar(QWidget* client);
    void arrange_toolbar();
    void build_menus();
    QAction* add_item(QMenu* menu, const char* name, const char* caption, void (TForm1::*handler)() = nullptr);

    void FormCreate();
    void apply_language_captions();
    void apply_options_file();
    void append_loaded_playlist(playlists::LoadedPlaylist loaded);
    void watch_main_menu();
    void build_update_check();
    void end_iso_image();

    // Runs a handler; an error it does not handle is shown and the program runs on.
    void guarded(const std::function<void()>& handler);
    tracklist::NumberFormat number_format() const;

    app::AppEnvironment environment_;
    tracklist::TrackList track_list_;
    std::int32_t song_count_ = 0;
    std::int64_t size_total_ = 0;
    bool break_flag_ = false;
    std::string target_folder_;
    tracklist::TrackListModel* model_ = nullptr;

    // Controls, named as the program's users and tests know them.
    QLabel* Image1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label18 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListView* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label20 = nullptr;
    QComboBox* cbb1 = nullptr;

    QMenu* JvPopupMenu1 = nullptr;
    QMenu* JvPopupMenu2 = nullptr;
    QMenu* JvPopupMenu3 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Checkbox1 = nullptr;
    QAction* Ifaudiopresentoverwriting1 = nullptr;
    QAction* SizefromselectMP3s1 = nullptr;
    QActionGroup* player_option_group_ = nullptr;

    copy::IsoImageJob* create_iso = nullptr;  // while an image is written
    MenuChangeWatcher* main_menu_watcher_ = nullptr;
    update::UpdateDownload* IEDownload1 = nullptr;
    QTimer* Timer2 = nullptr;
};
