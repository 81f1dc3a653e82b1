// The drop-down menus of the toolbar and the main menu, items in the order users know.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <utility>

#include "app/main_window.h"

namespace {

// Builds every menu in code: each QMenu gets an object name, and add_item creates its items,
// connecting each handler through guarded so a click runs the matching TForm1 method. Options that
// are read rather than run are kept in members and made checkable; the two player options exclude
// each other while both may be off. The target devices form an exclusive group that
// fill_target_device_menu fills from device_profiles_ once build_menus has created it. The menu
// bar gets the History menu and a Plugins menu whose items are hidden.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QMenu* named_menu(QWidget* parent, const char* name, const char* title = "") {
    auto* menu = new QMenu(text(title), parent);
    menu->setObjectName(text(name));
    return menu;
}

// Separators are named too, so they can be found by object name like the items.
void add_separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(text(name)); }

}  // namespace

// A null handler gives an item with no connection, as the options use: their checked state is read
// where it matters. The handler is a pointer to a TForm1 method, called on this inside guarded.
QAction* TForm1::add_item(QMenu* menu, const char* name, const char* caption, void (TForm1::*handler)()) {
    QAction* action = menu->addAction(text(caption));
    action->setObjectName(text(name));
    if (handler) connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

// Each action carries its profile's index as data, and its place in the group equals that index,
// which choose_target_device relies on.
void TForm1::fill_target_device_menu() {
    for (std::size_t i = 0; i < device_profiles_.profiles.size(); ++i) {
        // A profile's name is the user's text: an "&" in it is no shortcut mark.
        QString caption = text(device_profiles_.profiles[i].name.c_str());
        // Example: a profile named "A & B" becomes "A && B", which the menu shows as "A & B" with
        // no shortcut.
        QAction* device = Targetdevice1->addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        device->setCheckable(true);
        device->setData(static_cast<int>(i));
        target_devices_->addAction(device);
    }
    choose_target_device({});
}

void TForm1::choose_target_device(const std::string& name) {
    const devices::DeviceProfile* profile = devices::find_profile(device_profiles_, name);
    // The index is the profile's position in the vector, by pointer difference: the third profile
    // gives 2 and checks the third action. When no profile is found the first device is checked;
    // with no profiles the group is empty and nothing is.
    const auto index = profile ? profile - device_profiles_.profiles.data() : 0;
    const QList<QAction*> devices = target_devices_->actions();
    if (index < devices.size()) devices[index]->setChecked(true);
}

void TForm1::build_menus() {
    JvPopupMenu2 = named_menu(this, "JvPopupMenu2");
    add_item(JvPopupMenu2, "AddPlaylist1", "A&dd Playlist", &TForm1::add_playlist);
    add_separator(JvPopupMenu2, "N5");
    add_item(JvPopupMenu2, "AddAudiofile1", "Add A&udio file", &TForm1::add_audio_files);
    add_separator(JvPopupMenu2, "N10");
    add_item(JvPopupMenu2, "AudiofilesCompletefolderinclsubfolder1", "Audio files (Complete folder incl. subfolder)",
             &TForm1::AudiofilesCompletefolderinclsubfolder1Click);
    add_separator(JvPopupMenu2, "N12");
    add_item(JvPopupMenu2, "ImportplaylistfromOpenWinamp1", "Import playlist from currently running Winamp",
             &TForm1::ImportplaylistfromOpenWinamp1Click);

    JvPopupMenu3 = named_menu(this, "JvPopupMenu3");
    add_item(JvPopupMenu3, "Copyfilesfromplaylist1", "&Copy files from playlist", &TForm1::Copyfilesfromplaylist1Click);
    // The doubled ampersand shows as one "&" and marks no shortcut; the one before "o" does.
    add_item(JvPopupMenu3, "Copyfilesplaylist1", "C&opy files && playlist", &TForm1::Copy_file_playlist);
    add_item(JvPopupMenu3, "Copyplaylistonly1", "Copy playlist only", &TForm1::Copy_playlist_only);
    add_item(JvPopupMenu3, "Copyvia1", "Copy &via Album", &TForm1::Copyvia1Click);
    add_item(JvPopupMenu3, "CopyviaArtist1", "Copy via Artist", &TForm1::CopyviaArtist1Click);
    add_item(JvPopupMenu3, "CopyviaGenre1", "Copy via Genre", &TForm1::CopyviaGenre1Click);
    add_item(JvPopupMenu3, "AdvancedCopy1", "&Advanced Copy", &TForm1::AdvancedCopy1Click);
    add_separator(JvPopupMenu3, "N2");
    add_item(JvPopupMenu3, "Exportselectedfilesonly2", "&Export selected files only", &TForm1::Copy_selected_files_only);
    add_separator(JvPopupMenu3, "N8");
    add_item(JvPopupMenu3, "onumberserially1", "To number serially (NO Playlist)", &TForm1::onumberserially1Click);
    add_separator(JvPopupMenu3, "N9");
    add_item(JvPopupMenu3, "PlayallsongsinyourexternalPlayer1",
             "Play all songs in your external Player (WINAMP -> M3U Format)",
             &TForm1::PlayallsongsinyourexternalPlayer1Click);
    add_item(JvPopupMenu3, "PlayallsongsinyourexternalPlayerWINAMPM3UFormat1",
             "Play all songs in your external Player (Windows Media Player)",
             &TForm1::PlayallsongsinyourexternalPlayerWINAMPM3UFormat1Click);
    add_separator(JvPopupMenu3, "N13");
    add_item(JvPopupMenu3, "MakeISOfromTarget1", "Make ISO from Target", &TForm1::MakeISOfromTarget1Click);

    JvPopupMenu1 = named_menu(this, "JvPopupMenu1");
    Checkbox1 = add_item(JvPopupMenu1, "Checkbox1", "&Use internal MP3 Player");
    add_separator(JvPopupMenu1, "N3");
    Ifaudiopresentoverwriting1 = add_item(JvPopupMenu1, "Ifaudiopresentoverwriting1", "If audio present overwriting");
    // Independent of the two player options: it only says how copies name what they make.
    SafenamesforUSBsticks1 = add_item(JvPopupMenu1, "SafenamesforUSBsticks1", "Safe names for USB sticks");
    SafenamesforUSBsticks1->setCheckable(true);
    // The item starts at the default of app::Options, not at any stored value.
    SafenamesforUSBsticks1->setChecked(app::Options{}.safe_names);
    // How copies treat the target: read every copy back, replace a different file under a song's name, and
    // remove the songs earlier copies made there that left the list.
    Verifycopiesonthetarget1 =
        add_item(JvPopupMenu1, "Verifycopiesonthetarget1", "Verify copies on the target");
    Replacechangedfilesonthetarget1 =
        add_item(JvPopupMenu1, "Replacechangedfilesonthetarget1", "Replace changed files on the target");
    Removefromthetargetwhatleftthelist1 = add_item(JvPopupMenu1, "Removefromthetargetwhatleftthelist1",
                                                   "Remove from the target what left the list");
    for (QAction* option :
         {Verifycopiesonthetarget1, Replacechangedfilesonthetarget1, Removefromthetargetwhatleftthelist1})
        option->setCheckable(true);
    // What the copies are made for: exactly one device is always chosen, so a radio group.
    Targetdevice1 = named_menu(JvPopupMenu1, "Targetdevice1", "Target device");
    JvPopupMenu1->addMenu(Targetdevice1);
    // A QActionGroup is exclusive by default, so checking one device unchecks the one before; it
    // is owned by the submenu.
    target_devices_ = new QActionGroup(Targetdevice1);
    add_separator(JvPopupMenu1, "N1");
    add_item(JvPopupMenu1, "Saveoption1", "S&ave option", &TForm1::Saveoption1Click);
    // The two player options are one radio group in which both may be off. No
    // QActionGroup keeps the rule: menus draw the items of an exclusive group
    // as radio marks that vanish when off, where a switch shows its box in
    // both states.
    const std::pair<QAction*, QAction*> player_options[] = {{Checkbox1, Ifaudiopresentoverwriting1},
                                                            {Ifaudiopresentoverwriting1, Checkbox1}};
    for (const auto& [option, other] : player_options) {
        option->setCheckable(true);
        // Unchecking the other emits its toggled(false), which changes nothing, so the pair never
        // loops. Example: with Ifaudiopresentoverwriting1 on, checking Checkbox1 turns it off;
        // unchecking Checkbox1 then leaves both off.
        connect(option, &QAction::toggled, other, [other](bool on) {
            if (on) other->setChecked(false);
        });
    }

    PopupMenu3 = named_menu(this, "PopupMenu3");
    // This menu serves both the list's context menu and the Playlist Options button.
    add_item(PopupMenu3, "DeleteAll1", "&Delete All", &TForm1::Button2Click);
    add_item(PopupMenu3, "Deleteallselectedfiles1", "D&elete all selected files", &TForm1::Button3Click);
    add_item(PopupMenu3, "Onepositionhigher1", "&One position up", &TForm1::Onepositionhigher1Click);
    add_item(PopupMenu3, "Onepositiondown1", "O&ne position down", &TForm1::Onepositiondown1Click);
    add_separator(PopupMenu3, "N4");
    add_item(PopupMenu3, "Onetimesort1", "One &time sort", &TForm1::Onetimesort1Click);
    add_separator(PopupMenu3, "N6");
    // triggered arrives after a checkable action has changed its state, so Button9Click reads the
    // new one.
    SizefromselectMP3s1 = add_item(PopupMenu3, "SizefromselectMP3s1", "&Size from selected MP3's", &TForm1::Button9Click);
    SizefromselectMP3s1->setCheckable(true);
    add_separator(PopupMenu3, "N7");
    add_item(PopupMenu3, "ViewMP3Infos1", "&View MP3 Infos", &TForm1::ViewMP3Infos1Click);

    PopupMenu2 = named_menu(this, "PopupMenu2");
    add_item(PopupMenu2, "Hilfe1", "Help", &TForm1::Hilfe1Click);
    add_item(PopupMenu2, "Feedback1", "Feedback", &TForm1::Feedback1Click);
    add_item(PopupMenu2, "SpendenDonation1", "Spenden/Donation", &TForm1::SpendenDonation1Click);
    add_item(PopupMenu2, "About1", "About", &TForm1::About1Click);
    add_separator(PopupMenu2, "N11");
    add_item(PopupMenu2, "CheckUpdate1", "Check Update", &TForm1::CheckUpdate1Click);

    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // "Delete history list" stays the first item; show_history_entries adds the separator and the
    // recent playlists after it.
    History = named_menu(MainMenu1, "History", "History");
    add_item(History, "Deletehistorylist1", "Delete history list", &TForm1::Deletehistorylist1Click);
    MainMenu1->addMenu(History);
    QMenu* Plugins1 = named_menu(MainMenu1, "Plugins1", "Plugins");
    const struct { const char* name; const char* caption; void (TForm1::*handler)(); } plugins[] = {
        {"Discmill1", "Discmill", &TForm1::Discmill1Click},
        {"Tagsmith1", "Tagsmith", &TForm1::Tagsmith1Click},
        {"Discforge1", "Discforge", &TForm1::Discforge1Click}};
    // The plugin items exist with their handlers but start hidden.
    for (const auto& plugin : plugins) add_item(Plugins1, plugin.name, plugin.caption, plugin.handler)->setVisible(false);
    MainMenu1->addMenu(Plugins1);
    watch_main_menu();
}
