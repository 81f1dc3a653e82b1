#pragma once
// The main window: toolbar, menus, track list, totals and options. Handlers
// collect input, call the logic and show results; they hold no algorithm.

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/app_environment.h"
#include "app/options_file.h"
#include "tracklist/totals.h"
#include "tracklist/track_list.h"

class QAction;
class QActionGroup;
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

namespace tracklist {
class TrackListModel;
}
namespace playlists {
struct LoadedPlaylist;
}
namespace playback {
class InternalPlayback;
class SoundDestination;
struct PlayResult;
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

    // Playback: the internal player (main_window_playback.cpp) and the media
    // player the program follows (main_window_remote.cpp).
    void Button8Click();
    void Button7Click();
    void Timer1Timer();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void ImportplaylistfromOpenWinamp1Click();

    // The tag window (main_window_tags.cpp).
    void ViewMP3Infos1Click();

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

    void build_playback();
    playback::PlayResult play_internal(const std::string& path);
    void show_status(const std::string& text);
    void ask_to_close_remote_player();
    // Stop as by "Sto&p", without telling the followed media player.
    void stop_playback();
    // Stops what plays, also a sequence of files, because the program ends.
    void end_playback();
    seams::RemotePlayer& remote_player();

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
    std::unique_ptr<playback::SoundDestination> default_sound_output_;
    std::unique_ptr<playback::InternalPlayback> internal_playback_;
    bool ending_playback_ = false;

    // Controls, named as the program's users and tests know them.
    QLabel* Image1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label18 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListView* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button14 = nullptr;
    QTimer* Timer1 = nullptr;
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
};
