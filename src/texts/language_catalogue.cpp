/*
 * Holds the MAIN captions put on the main window's controls at start and resolves any catalogue
 * text through the language file beside the program. Each lookup joins the application directory
 * with the file name and hands section, key and built-in default to the profile-string reader on
 * every call. The caption table pairs each text with the objectName of the control it goes on, and
 * main_captions hands it out in its declared order.
 */
#include "texts/language_catalogue.h"

#include <array>

#include "platform/profile_string.h"

namespace texts {
namespace {

// Every MAIN caption shares this section, so entries differ only in key and English default; being
// constexpr, the table below is built at compile time.
constexpr CatalogueText main_text(std::string_view key, std::string_view default_text) {
    return {"MAIN", key, default_text};
}

// The array size must equal the entry count, 38, which the header promises. Keys and control names
// differ for many entries (BUTTON1 goes on Button1, HELP on Hilfe1, STAYONTOP on CheckBox2), so a
// caption reaches its control only through this pairing, never by its key. In the defaults "&"
// marks the mnemonic letter and "&&" shows one literal ampersand.
constexpr std::array<MainCaption, 38> main_caption_table{{
    {main_text("BUTTON1", "&Add"), "Button1"},
    {main_text("BUTTON2", "Copy/Sa&ve"), "JvxSpeedButton3"},
    {main_text("BUTTON3", "Op&tions"), "JvxSpeedButton1"},
    {main_text("BUTTON4", "P&laylist Options"), "JVButton2"},
    {main_text("BUTTON5", "&Start MP3"), "Button8"},
    {main_text("BUTTON6", "H&elp/About"), "JvxSpeedButton2"},
    {main_text("BUTTON7", "&Close"), "JvxSpeedButton4"},
    {main_text("STAYONTOP", "Stay on top"), "CheckBox2"},
    {main_text("AddPlaylist1", "A&dd Playlist"), "AddPlaylist1"},
    {main_text("AddAudiofile1", "Add A&udio file"), "AddAudiofile1"},
    {main_text("Copyfilesfromplaylist1", "&Copy files from playlist"), "Copyfilesfromplaylist1"},
    {main_text("Copyfilesplaylist1", "C&opy files && playlist"), "Copyfilesplaylist1"},
    {main_text("Copyplaylistonly1", "Copy playlist only"), "Copyplaylistonly1"},
    {main_text("CopyviaArtist1", "Copy via Artist"), "CopyviaArtist1"},
    {main_text("CopyviaGenre1", "Copy via Genre"), "CopyviaGenre1"},
    {main_text("Exportselectedfilesonly2", "&Export selected files only"), "Exportselectedfilesonly2"},
    {main_text("onumberserially1", "To number serially (NO Playlist)"), "onumberserially1"},
    {main_text("EXT_WIN", "Play all songs in your external Player (WINAMP -> M3U Format)"),
     "PlayallsongsinyourexternalPlayer1"},
    {main_text("Ext_Media", "Play all songs in your external Player (Windows Media Player)"),
     "PlayallsongsinyourexternalPlayerWINAMPM3UFormat1"},
    {main_text("SizefromselectMP3s1", "&Size from selected MP3s"), "SizefromselectMP3s1"},
    {main_text("INTER_MP3", "&Use internal MP3 Player"), "Checkbox1"},
    {main_text("Saveoption1", "S&ave option"), "Saveoption1"},
    {main_text("DeleteAll1", "&Delete All"), "DeleteAll1"},
    {main_text("Deleteallselectedfiles1", "D&elete all selected files"), "Deleteallselectedfiles1"},
    {main_text("Onepositionhigher1", "O&ne position up"), "Onepositionhigher1"},
    {main_text("Onepositiondown1", "O&ne position down"), "Onepositiondown1"},
    {main_text("Onetimesort1", "One &time sort"), "Onetimesort1"},
    {main_text("ViewMP3Infos1", "&View MP3 Infos"), "ViewMP3Infos1"},
    {main_text("FOLDER_AUDIO", "Audio files (Complete folder incl. subfolder)"),
     "AudiofilesCompletefolderinclsubfolder1"},
    {main_text("IMPORT_FROM_WINAMP", "Import playlist from Open Winamp"), "ImportplaylistfromOpenWinamp1"},
    {main_text("HELP", "Help"), "Hilfe1"},
    {main_text("Feedback", "Feedback"), "Feedback1"},
    {main_text("SpendenDonation1", "Spenden/Donation"), "SpendenDonation1"},
    {main_text("About", "About"), "About1"},
    {main_text("Copyvia1", "Copy and sort &via Album"), "Copyvia1"},
    {main_text("AdvancedCopy1", "Advanced copy"), "AdvancedCopy1"},
    {main_text("IFPresent", "&If audio present overwriting"), "Ifaudiopresentoverwriting1"},
    {main_text("MakeISOfromTarget1", "&Create ISO from target"), "MakeISOfromTarget1"},
}};

}  // namespace

// The path is built afresh on each call; whether the file exists is not checked here.
std::filesystem::path language_file(const std::filesystem::path& app_dir) {
    return app_dir / language_file_name;
}

// The general form for any section and key; the file is read again each time, so edits show up on
// the next lookup.
std::string language_text(const std::filesystem::path& app_dir, std::string_view section,
                          std::string_view key, std::string_view default_text) {
    return platform::read_profile_string(language_file(app_dir), section, key, default_text);
}

// Unpacks one of the named constants into the general lookup.
std::string language_text(const std::filesystem::path& app_dir, const CatalogueText& text) {
    return language_text(app_dir, text.section, text.key, text.default_text);
}

// A view of the static table, valid for the whole run of the program.
std::span<const MainCaption> main_captions() { return main_caption_table; }

}  // namespace texts
