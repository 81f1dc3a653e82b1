#pragma once
// The main window: toolbar, menus, track list, totals and options. Handlers
// collect input, call the logic and show results; they hold no algorithm.

#include <QMainWindow>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <stop_token>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_environment.h"
#include "app/history_list.h"
#include "app/options_file.h"
#include "copy/pass.h"
#include "copy/tag_values.h"
#include "devices/device_profile_file.h"
#include "playlists/char_to_entity_translator.h"
#include "seams/dialogs_error_reporter.h"
#include "tracklist/folder_scan.h"
#include "tracklist/totals.h"
#include "tracklist/track_list.h"

class QAction;
class QActionGroup;
class QByteArray;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QWidget;
class MenuChangeWatcher;
class TAboutBox;
class TForm2;
class TForm4;
class TForm6;

namespace tracklist {
class TrackListModel;
}
namespace playlists {
struct LoadedPlaylist;
}
namespace texts {
struct CatalogueText;
}
namespace playback {
class InternalPlayback;
class SoundDestination;
struct PlayResult;
}
namespace copy {
struct CopyReport;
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
    // Where the options are read and saved: beside the program, or in the
    // user's folder when the program's folder is not writable.
    std::filesystem::path options_file() const;
    // The device the copies are made for, as Options -> "Target device" has it.
    devices::DeviceProfile target_device() const;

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

    // Adding files and folders (main_window_adding.cpp).
    void add_audio_files();
    void AudiofilesCompletefolderinclsubfolder1Click();
    // Files dropped on the list, in the order the desktop gave them.
    void DropFileTarget1Drop(const std::vector<std::string>& paths);

    // Editing the list (main_window_editing.cpp).
    void Button2Click();
    void Button3Click();
    void Onepositionhigher1Click();
    void Onepositiondown1Click();
    void Onetimesort1Click();
    // A key pressed in the list; true when it is used up here.
    bool ListBox1KeyDown(int key, Qt::KeyboardModifiers shift);

    // Playtime and entry information (main_window_information.cpp).
    void ListBox1Click();
    void Button9Click();

    // Help and companion windows (main_window_companions.cpp).
    void Hilfe1Click();
    void Feedback1Click();
    void About1Click();
    void SpendenDonation1Click();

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
    // The whole list handed to the desktop's player (main_window_external_player.cpp).
    void PlayallsongsinyourexternalPlayer1Click();
    void PlayallsongsinyourexternalPlayerWINAMPM3UFormat1Click();
    // The "Copy/Sa&ve" commands (main_window_copy.cpp).
    void Copyfilesfromplaylist1Click();
    void Copy_file_playlist();
    void Copy_playlist_only();
    void Copy_selected_files_only();
    void Copyvia1Click();
    void CopyviaArtist1Click();
    void CopyviaGenre1Click();
    void AdvancedCopy1Click();
    void onumberserially1Click();

    // The recent playlists of the "History" menu (main_window_history.cpp).
    const app::THistoryList& history_list() const { return HistoryList1; }
    void Deletehistorylist1Click();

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
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout of the window and its menus (main_window_layout.cpp, main_window_menus.cpp).
    void build_window();
    void build_panel1(QWidget* client);
    // Row heights of the list and the panel's lines from the font's own
    // metrics, so accents above and descenders below are never cut.
    void fit_text_rows();
    void build_toolbar(QWidget* client);
    void arrange_toolbar();
    int toolbar_width_wanted() const;
    void build_menus();
    QAction* add_item(QMenu* menu, const char* name, const char* caption, void (TForm1::*handler)() = nullptr);

    // The window's size (main_window_geometry.cpp): the layout built above is
    // the smallest; room beyond it goes to the track list, and the controls
    // around the list follow its edges. Size, place and maximised state are
    // kept in the settings between runs.
    enum class Follow { Stay, Move, Stretch };  // what a control does with the extra room, across or down
    struct GrowingControl {
        QWidget* control;
        QRect minimum;  // its place in the smallest layout
        Follow across;
        Follow down;
    };
    void note_minimum_layout(QWidget* client);
    void follow_window_size();
    // Captions of a language file longer than the smallest layout holds widen the controls.
    void fit_captions();
    void restore_window_geometry();
    void save_window_geometry() const;

    void FormCreate();
    void apply_language_captions();
    void apply_options_file();
    // The profiles of "Target device": the built-in ones and profiles.ini's,
    // whose bad lines are told once; the first one is chosen.
    void load_device_profiles();
    void fill_target_device_menu();
    void choose_target_device(const std::string& name);
    void append_loaded_playlist(playlists::LoadedPlaylist loaded);
    void watch_main_menu();
    void build_update_check();

    void build_playback();
    playback::PlayResult play_internal(const std::string& path);
    void show_status(const std::string& text);
    void ask_to_close_remote_player();
    // Stop as by "Sto&p", without telling the followed media player.
    void stop_playback();
    // Stops what plays, also a sequence of files, because the program ends.
    void end_playback();
    seams::RemotePlayer& remote_player();
    void hand_off_list(playlists::WrittenFormat format);
    // Copy commands (main_window_copy.cpp).
    friend class MainWindowCopyDisplay;
    // Runs one copy command on a snapshot of the list: nothing with an empty
    // list or while another copy runs (the window stays usable meanwhile);
    // the copy controls are idle afterwards however it ends.
    void run_copy_command(const std::function<void(const copy::ListSnapshot&)>& command);
    copy::ListSnapshot list_snapshot() const;
    bool choose_target();
    std::optional<copy::PlaylistChoice> choose_playlist(const std::string& initial_folder);
    const playlists::TCharToEntityTranslator* unicode_form(const copy::PlaylistChoice& playlist);
    // The tag of every entry; nothing (and the break message) when the user
    // broke off while they were read.
    std::optional<std::vector<std::string>> tag_values_for_pass(const std::vector<std::string>& entries,
                                                                copy::TagField field);
    // What the copy commands must know of `target` (names, the overwrite and replace options).
    devices::TargetRules target_rules(const std::string& target) const;
    // Prepares the pass beside the window (a long list takes a while, songs
    // may be measured, a re-lay an earlier pass left is finished first); the
    // pass, or nothing once the user was told why not (or broke it off).
    std::optional<copy::PreparedPass> prepare_beside_window(const copy::PassRequest& request);
    // Runs the prepared pass beside the window with the user's answers.
    copy::CopyReport run_prepared(copy::PreparedPass prepared, const copy::PassAnswers& answers);
    // Runs `work` on a worker while the window handles its events, and
    // returns when it is done (rethrowing what it threw); a break click
    // meanwhile asks it to stop.
    void run_beside_window(const std::function<void(std::stop_token)>& work);
    // Prepares the pass the request asks for (with the window's options: its
    // target's rules, removing what left the list, verifying), asks what the
    // prepared pass asks, runs it and shows its end. Nothing happens when the
    // user does not want to copy what the target device cannot read, or,
    // when the copies need more than the target has free, what fits.
    void copy_and_finish(copy::PassRequest request);
    void copy_via_tag(copy::TagField field);
    void show_break_caption();
    void settle_copy_controls();
    void finish_copy_command(const copy::CopyReport& report);

    // The "History" menu (main_window_history.cpp).
    void build_history();
    void show_history_entries();

    // Runs a handler; an error it does not handle is shown and the program runs on.
    void guarded(const std::function<void()>& handler);
    tracklist::NumberFormat number_format() const;

    // Long passes show progress and keep the window painted (main_window_progress.h).
    class WorkProgress;
    // How a pass over the list ended: its figures shown, left unshown because
    // the list changed meanwhile (the command that changed it shows its own), or
    // stopped by the user.
    enum class PassEnd { Applied, Outdated, Stopped };
    // The totals pass: size and playtime of every entry; `stoppable` by a
    // click on the song count (main_window_information.cpp).
    PassEnd run_totals_pass(bool stoppable);
    // Size and playtime of `entries` (a copy: the list may change meanwhile),
    // with progress; nothing when stopped.
    std::optional<tracklist::ListTotals> read_figures(std::vector<std::string> entries, bool stoppable);
    // The width in pixels of the widest of `entries` as the list draws them, with
    // progress; nothing when the window is closing.
    std::optional<int> widest_entry(std::vector<std::string> entries);
    void show_selected_size();
    // Blanks the information panel when the file it describes has left the list.
    void clear_panel_of_removed_entry();
    void create_companion_windows();
    void connect_list_events();
    // The list's columns (main_window_columns.cpp): a menu on the header shows
    // or hides each and switches the entry column between path and file name;
    // the options keep the choice.
    void build_list_columns();
    void apply_list_columns(const app::Options& options);
    void keep_list_columns(app::Options& options) const;
    void fit_entry_column();
    void show_description_box(const texts::CatalogueText& text, seams::MessageIcon icon);
    bool ask_description_question(const texts::CatalogueText& text);
    void delete_selected(const texts::CatalogueText& refusal);
    tracklist::ScanFilter ask_file_types();
    bool add_folder_files(const tracklist::ScanFilter& filter);
    class StopOffer;
    void add_dropped_files(const std::vector<std::string>& paths);
    // Drags over the list and drops on it; true when the event is used up.
    bool handle_drop_event(QEvent* event);

    app::AppEnvironment environment_;
    tracklist::TrackList track_list_;
    std::int32_t song_count_ = 0;
    std::int64_t size_total_ = 0;
    bool break_flag_ = false;
    std::string target_folder_;
    std::optional<copy::AdvancedChoice> advanced_copy_;  // what Advanced copy was last confirmed with
    tracklist::TrackListModel* model_ = nullptr;
    std::unique_ptr<playback::SoundDestination> default_sound_output_;
    std::unique_ptr<playback::InternalPlayback> internal_playback_;
    bool ending_playback_ = false;
    seams::DialogsErrorReporter error_reporter_{environment_.dialogs};
    bool closing_ = false;  // the window is closing: long passes stop
    bool panel_refresh_pending_ = false;
    std::optional<std::string> panel_entry_;  // the file the information panel describes
    std::vector<GrowingControl> growing_controls_;
    QSize minimum_client_size_;

    // Copy state: the break text while it is shown and the caption it
    // replaced, and what SaveDialog1 keeps between uses: its last file name,
    // filter and folder ("Copy playlist only" opens where the last playlist
    // went; the commands that copy open in the target folder).
    bool copy_running_ = false;
    std::optional<QString> break_caption_;
    QString saved_caption_;
    std::string save_dialog_name_;
    int save_dialog_filter_ = 1;
    std::string save_dialog_folder_;
    playlists::TCharToEntityTranslator CharToEntityTranslator1;
    app::THistoryList HistoryList1{environment_.settings};

    // Controls, named as the program's users and tests know them.
    QLabel* Image1 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label18 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTableView* ListBox1 = nullptr;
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
    // The information panel; its playtime line shows this caption until an entry is shown.
    static constexpr const char* playtime_caption = "Playtime:";
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* FormatValue = nullptr;  // the format of the file shown
    QMenu* ListColumns1 = nullptr;  // the list header's menu

    QMenu* JvPopupMenu1 = nullptr;
    QMenu* JvPopupMenu2 = nullptr;
    QMenu* JvPopupMenu3 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QMenu* History = nullptr;
    QAction* history_separator_ = nullptr;
    std::vector<QAction*> history_items_;
    QAction* Checkbox1 = nullptr;
    QAction* Ifaudiopresentoverwriting1 = nullptr;
    QAction* SafenamesforUSBsticks1 = nullptr;
    QAction* Verifycopiesonthetarget1 = nullptr;
    QAction* Replacechangedfilesonthetarget1 = nullptr;
    QAction* Removefromthetargetwhatleftthelist1 = nullptr;
    QAction* SizefromselectMP3s1 = nullptr;
    QMenu* Targetdevice1 = nullptr;
    QActionGroup* target_devices_ = nullptr;  // one radio item per offered profile, its index as data
    devices::ProfileList device_profiles_;

    MenuChangeWatcher* main_menu_watcher_ = nullptr;
    update::UpdateDownload* IEDownload1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Companion windows, created at start and kept.
    TForm2* Form2 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TForm4* Form4 = nullptr;
    TForm6* Form6 = nullptr;
};
