#pragma once
// The tag window: everything the tag layer knows about one MP3 file, its
// ID3v1 tag and a fixed set of ID3v2 frames to edit (two comments, two URLs,
// two user-defined URLs, two ratings, the cover), and the output of the
// console tool "mp" beside the program. Handlers collect the controls' values,
// call the tag logic and show the results.

#include <QDialog>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "seams/dialogs.h"
#include "seams/dialogs_error_reporter.h"
#include "tags/file_tags.h"

class ConsoleToolRun;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class Tmp3form1 : public QDialog {
    Q_OBJECT
public:
    // `app_dir` holds the tool "mp"; a tool still running after
    // `tool_time_limit` is ended.
    Tmp3form1(std::filesystem::path app_dir, seams::Dialogs& dialogs, QWidget* parent = nullptr,
              std::chrono::milliseconds tool_time_limit = std::chrono::seconds(10));
    ~Tmp3form1() override;

    // The file to show, handed over before the window is activated.
    std::string tag_window_file;

    // Handlers.
    void FormActivate();
    void BtnShowInfosClick();
    void Button1Click();
    void BtnID3v1WriteClick();
    void BtnDeleteID3v1Click();
    void BtnLoadImageLevel2Click();
    void BtnSaveLevel2Click();

    // A picture file has been loaded into the image and will be saved.
    bool PictureLoaded = false;
    // The console tool is still running.
    bool tool_running() const;

private:
    void build_window();
    QGroupBox* build_id3v1_group();
    QGroupBox* build_mpeg_group();
    QGroupBox* build_picture_group();
    QGroupBox* build_user_url_group();
    QGroupBox* build_rating_group();
    void connect_button(QPushButton* button, void (Tmp3form1::*handler)());

    void show_id3v1();
    void show_id3v2();
    void show_mpeg();
    // A file of another format: its summary's tags, which cannot be saved.
    void show_read_only(const std::string& path);
    void allow_saving(bool allowed);
    bool show_picture(const std::string& bytes, const char* format);
    void show_in_edit1(const std::string& path);
    std::string path_in_edit1() const;
    void append_tool_lines(const std::vector<std::string>& lines);
    void report(tags::TagChange change, const std::string& path, tags::TagResult result);
    void guarded(const std::function<void()>& handler);

    std::filesystem::path app_dir_;
    seams::Dialogs& dialogs_;
    seams::DialogsErrorReporter errors_;
    std::chrono::milliseconds tool_time_limit_;
    tags::FileTags tags_;
    std::unique_ptr<ConsoleToolRun> tool_;
    std::string picture_;  // the loaded picture file's bytes
    // The path shown in Edit1 as bytes: a name that is not UTF-8 keeps its
    // bytes as long as the user leaves the text alone.
    std::string edit1_bytes_;
    QString edit1_shown_;
    std::vector<QWidget*> savers_;  // what writes tags, shut for files of other formats

    // Controls, named as the program's users and tests know them.
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Lblv1Artist = nullptr;
    QLineEdit* Lblv1Titel = nullptr;
    QLineEdit* Lblv1Album = nullptr;
    QLineEdit* Lblv1Comment = nullptr;
    QComboBox* cbIDv1Genres = nullptr;
    QLineEdit* Lblv1Track = nullptr;
    QLineEdit* Lblv1Year = nullptr;
    QLabel* LblDETVersion = nullptr;
    QLabel* LblDETHeaderAt = nullptr;
    QLabel* LblDETBitrate = nullptr;
    QLabel* LblDETSamplerate = nullptr;
    QLabel* LblDETDauer = nullptr;
    QLabel* LblDETProtection = nullptr;
    QLabel* LblDETExtension = nullptr;
    QLabel* LblDETCopyright = nullptr;
    QLabel* LblDETOriginal = nullptr;
    QLabel* LblDETEmphasis = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* ImageLevel2 = nullptr;
    QLineEdit* EdTuneplexFileID = nullptr;
    QLineEdit* EdTuneplexSpezialKommentar = nullptr;
    QLineEdit* EdCopyrightURL = nullptr;
    QLineEdit* EdAudioFileURL = nullptr;
    QLineEdit* EDBrenusURL = nullptr;
    QLineEdit* EdDF = nullptr;
    QScrollBar* SBRatingWMP = nullptr;
    QScrollBar* SBRatingTuneplex = nullptr;
};
