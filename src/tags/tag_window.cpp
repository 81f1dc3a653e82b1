/*
 * Builds the tag window in code and wires its buttons to handlers that read, show and write one
 * file's tags. FormActivate fills the genre list, starts the console tool and reads the file
 * handed over in tag_window_file; the genre combo must be filled before show_id3v1 picks its entry
 * by name. BtnShowInfosClick reads the path in Edit1 through the FileTags member and fills the
 * ID3v1, ID3v2 and MPEG controls, or, for formats with a summary, shows that summary and disables
 * the saving controls. The save handlers gather control values into the tag layer's edit structs
 * and show any failure in a message box; every button handler runs inside guarded.
 */
#include "tags/tag_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "formats/audio_file.h"
#include "formats/format_summary.h"
#include "platform/text_file.h"
#include "tags/genre_list.h"
#include "tags/mpeg_details.h"
#include "tags/qt_console_tool.h"

namespace {

constexpr int window_width = 956;
constexpr int window_height = 585;
constexpr int picture_size = 196;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
// Passes data and size together because a string_view need not end in a zero byte.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// The UTF-16 text goes straight into QString, so no character is lost on the way to the controls.
QString text(const std::u16string& unicode) {
    return QString::fromStdU16String(unicode);
}
std::u16string unicode(const QLineEdit* edit) {
    return edit->text().toStdU16String();
}
std::string utf8(const QString& value) {
    return value.toStdString();
}

// Sets the object name that tests and users find the control by and hands the widget back, so
// creating and naming fit in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(text(name));
    return widget;
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption) {
    return named(new QGroupBox(text(caption), parent), name);
}

// A caption label and the edit it names, one grid row.
QLineEdit* labelled_edit(QGridLayout* grid, int row, const char* name, const char* caption) {
    // Created without a parent; adding it to the grid reparents it to the group box, which then
    // owns and deletes it.
    auto* edit = named(new QLineEdit, name);
    grid->addWidget(new QLabel(text(caption)), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// `edit` refers to the window's own member pointer, so edits_group can store each new edit
// straight into that member.
struct CaptionedEdit {
    const char* name;
    const char* caption;
    QLineEdit*& edit;
};

// A group of edits, each with its caption above it.
QGroupBox* edits_group(QWidget* parent, const char* name, const char* caption,
                       std::initializer_list<CaptionedEdit> edits) {
    QGroupBox* box = group(parent, name, caption);
    auto* column = new QVBoxLayout(box);
    for (const CaptionedEdit& edit : edits) {
        // Writes through the reference, filling the window member named in the initializer list.
        edit.edit = named(new QLineEdit, edit.name);
        column->addWidget(new QLabel(text(edit.caption)));
        column->addWidget(edit.edit);
    }
    return box;
}

QLabel* detail(QGridLayout* grid, int row, int column, const char* name, const char* caption) {
    auto* value = named(new QLabel(text("???")), name);
    grid->addWidget(new QLabel(text(caption)), row, column);
    grid->addWidget(value, row, column + 1);
    return value;
}

// A rating bar with its captions: "bad" at the left, "Super" and the owner at the right.
QScrollBar* rating_bar(QGridLayout* grid, int row, const char* name, const char* owner) {
    auto* bar = named(new QScrollBar(Qt::Horizontal), name);
    // The range is one byte's, so BtnSaveLevel2Click can cast the value to uint8_t without loss.
    bar->setRange(0, 255);
    bar->setValue(1);
    grid->addWidget(new QLabel(text("bad")), row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(new QLabel(text("Super")), row, 2);
    grid->addWidget(new QLabel(text(owner)), row, 3);
    return bar;
}

void show_validity(QLineEdit* edit, bool valid) {
    QPalette palette = edit->palette();
    // The application's text colour is restored for a valid field, so a field that becomes valid
    // again loses its red.
    palette.setColor(QPalette::Text, valid ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
    edit->setPalette(palette);
}

}  // namespace

// errors_ is built on the same dialogs and handed to tags_, which works because errors_ is
// declared, and so constructed, before tags_. build_window runs only after all members exist.
Tmp3form1::Tmp3form1(std::filesystem::path app_dir, seams::Dialogs& dialogs, QWidget* parent,
                     std::chrono::milliseconds tool_time_limit)
    : QDialog(parent),
      app_dir_(std::move(app_dir)),
      dialogs_(dialogs),
      errors_(dialogs),
      tool_time_limit_(tool_time_limit),
      tags_(errors_) {
    build_window();
}

// The console tool ends with the window.
Tmp3form1::~Tmp3form1() = default;

void Tmp3form1::guarded(const std::function<void()>& handler) {
    // Only std::exception is caught and shown as an error dialog; whatever the handler changed
    // before throwing stays changed.
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.show_error(error.what());
    }
}

void Tmp3form1::connect_button(QPushButton* button, void (Tmp3form1::*handler)()) {
    // The pointer to member lets one helper wire any handler. With the window as context object,
    // Qt drops the connection when the window is destroyed, so the captured this cannot outlive
    // it.
    connect(button, &QPushButton::clicked, this,
            [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

void Tmp3form1::build_window() {
    setObjectName(text("mp3form1"));
    setWindowTitle(text("MP3File ID3v1/2 Tags infos"));
    setFixedSize(window_width, window_height);
    // Centres the fixed-size window on the available area of its screen; with no screen it stays
    // where Qt placed it.
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());

    named(new QLabel(text("File"), this), "Label1")->setGeometry(8, 10, 30, 22);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setGeometry(40, 10, 650, 22);
    auto* Button1 = named(new QPushButton(text("..."), this), "Button1");
    Button1->setGeometry(696, 9, 30, 24);
    connect_button(Button1, &Tmp3form1::Button1Click);
    auto* BtnShowInfos = named(new QPushButton(text("View infos"), this), "BtnShowInfos");
    BtnShowInfos->setGeometry(734, 9, 100, 24);
    connect_button(BtnShowInfos, &Tmp3form1::BtnShowInfosClick);

    // Each group gets a fixed geometry in the fixed-size window; the groups lay out their own
    // children.
    build_id3v1_group()->setGeometry(8, 40, 460, 236);
    build_mpeg_group()->setGeometry(8, 282, 460, 176);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setGeometry(8, 464, 460, 113);

    build_picture_group()->setGeometry(478, 40, 220, 270);
    edits_group(this, "GroupBox3", "Comment",
                {{"EdTuneplexFileID", "Mp3 File-ID", EdTuneplexFileID},
                 {"EdTuneplexSpezialKommentar", "Mp3 special comment", EdTuneplexSpezialKommentar}})
        ->setGeometry(706, 40, 242, 132);
    edits_group(this, "GroupBox1", "URLs",
                {{"EdCopyrightURL", "Copyright-Info", EdCopyrightURL},
                 {"EdAudioFileURL", "Audiodatei-Info", EdAudioFileURL}})
        ->setGeometry(706, 178, 242, 132);
    build_user_url_group()->setGeometry(478, 316, 470, 84);
    build_rating_group()->setGeometry(478, 406, 470, 100);
    auto* BtnSaveLevel2 = named(new QPushButton(text("Save"), this), "BtnSaveLevel2");
    BtnSaveLevel2->setGeometry(848, 540, 100, 30);
    connect_button(BtnSaveLevel2, &Tmp3form1::BtnSaveLevel2Click);
    // savers_ gathers every control that changes the file, so allow_saving can switch them all
    // together.
    savers_.push_back(BtnSaveLevel2);
}

QGroupBox* Tmp3form1::build_id3v1_group() {
    QGroupBox* box = group(this, "GroupBox8", "ID3 v1");
    auto* grid = new QGridLayout(box);
    Lblv1Artist = labelled_edit(grid, 0, "Lblv1Artist", "Artist");
    Lblv1Titel = labelled_edit(grid, 1, "Lblv1Titel", "Titel");
    Lblv1Album = labelled_edit(grid, 2, "Lblv1Album", "Album");
    Lblv1Comment = labelled_edit(grid, 3, "Lblv1Comment", "Comment");
    // Left empty here; FormActivate fills it with the genre names.
    cbIDv1Genres = named(new QComboBox, "cbIDv1Genres");
    grid->addWidget(new QLabel(text("Genre")), 4, 0);
    grid->addWidget(cbIDv1Genres, 4, 1);

    auto* numbers = new QHBoxLayout;
    Lblv1Track = named(new QLineEdit, "Lblv1Track");
    Lblv1Year = named(new QLineEdit, "Lblv1Year");
    numbers->addWidget(Lblv1Track);
    numbers->addWidget(new QLabel(text("Year")));
    numbers->addWidget(Lblv1Year);
    numbers->addStretch();
    grid->addWidget(new QLabel(text("Track")), 5, 0);
    grid->addLayout(numbers, 5, 1);

    auto* buttons = new QHBoxLayout;
    auto* BtnDeleteID3v1 = named(new QPushButton(text("Delete")), "BtnDeleteID3v1");
    auto* BtnID3v1Write = named(new QPushButton(text("Save")), "BtnID3v1Write");
    buttons->addStretch();
    buttons->addWidget(BtnDeleteID3v1);
    buttons->addWidget(BtnID3v1Write);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect_button(BtnDeleteID3v1, &Tmp3form1::BtnDeleteID3v1Click);
    connect_button(BtnID3v1Write, &Tmp3form1::BtnID3v1WriteClick);
    savers_.insert(savers_.end(), {BtnDeleteID3v1, BtnID3v1Write});
    return box;
}

QGroupBox* Tmp3form1::build_mpeg_group() {
    QGroupBox* box = group(this, "GroupBox7", "MPEG");
    auto* grid = new QGridLayout(box);
    LblDETVersion = detail(grid, 0, 0, "LblDETVersion", "Version");
    LblDETHeaderAt = detail(grid, 1, 0, "LblDETHeaderAt", "Header at ");
    LblDETBitrate = detail(grid, 2, 0, "LblDETBitrate", "Bitrate");
    LblDETSamplerate = detail(grid, 3, 0, "LblDETSamplerate", "Samplerate");
    LblDETDauer = detail(grid, 4, 0, "LblDETDauer", "Time:");
    LblDETProtection = detail(grid, 0, 2, "LblDETProtection", "Protection");
    LblDETExtension = detail(grid, 1, 2, "LblDETExtension", "Extension");
    LblDETCopyright = detail(grid, 2, 2, "LblDETCopyright", "Copyright");
    LblDETOriginal = detail(grid, 3, 2, "LblDETOriginal", "Original");
    LblDETEmphasis = detail(grid, 4, 2, "LblDETEmphasis", "Emphasis");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

QGroupBox* Tmp3form1::build_picture_group() {
    QGroupBox* box = group(this, "GroupBox6", "Picture");
    auto* column = new QVBoxLayout(box);
    ImageLevel2 = named(new QLabel, "ImageLevel2");
    ImageLevel2->setAlignment(Qt::AlignCenter);
    ImageLevel2->setFixedSize(picture_size, picture_size);
    auto* BtnLoadImageLevel2 = named(new QPushButton(text("Picture load")), "BtnLoadImageLevel2");
    column->addWidget(ImageLevel2, 1, Qt::AlignCenter);
    column->addWidget(BtnLoadImageLevel2);
    connect_button(BtnLoadImageLevel2, &Tmp3form1::BtnLoadImageLevel2Click);
    savers_.push_back(BtnLoadImageLevel2);
    return box;
}

QGroupBox* Tmp3form1::build_user_url_group() {
    QGroupBox* box = group(this, "GroupBox4", "Userdefine URLs");
    auto* grid = new QGridLayout(box);
    EDBrenusURL = labelled_edit(grid, 0, "EDBrenusURL", "EDBrenusURL");
    EdDF = labelled_edit(grid, 1, "EdDF", "EdDF");
    return box;
}

QGroupBox* Tmp3form1::build_rating_group() {
    QGroupBox* box = group(this, "GroupBox5", "Valuation of MP3");
    auto* grid = new QGridLayout(box);
    SBRatingWMP = rating_bar(grid, 0, "SBRatingWMP", "(WMP)");
    SBRatingTuneplex = rating_bar(grid, 1, "SBRatingTuneplex", "(Mp3)");
    grid->setColumnStretch(1, 1);
    return box;
}

bool Tmp3form1::tool_running() const {
    // False before FormActivate has started a tool for a file.
    return tool_ && tool_->running();
}

void Tmp3form1::FormActivate() {
    // Runs on each activation: the memo, the loaded-picture flag and the genre list are reset, so
    // nothing from the previous file is saved or listed twice.
    Memo1->clear();
    PictureLoaded = false;
    cbIDv1Genres->clear();
    for (const std::string_view name : tags::GenreNames) cbIDv1Genres->addItem(text(name));
    cbIDv1Genres->setCurrentIndex(0);
    // Without a handed-over file the window stays empty and no tool starts.
    if (tag_window_file.empty()) return;
    // Assigning destroys any earlier run object. The tool "mp" beside the program gets the file
    // and the time limit, and each batch of output lines comes back through the callback into
    // Memo1.
    tool_ = std::make_unique<ConsoleToolRun>(
        app_dir_ / "mp", tag_window_file, tool_time_limit_,
        [this](const std::vector<std::string>& lines) { append_tool_lines(lines); });
    show_in_edit1(tag_window_file);
    BtnShowInfosClick();
}

void Tmp3form1::append_tool_lines(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) shown << text(line);
    // One append per batch, its lines joined by line breaks, so a batch shows as consecutive
    // lines.
    Memo1->appendPlainText(shown.join(QLatin1Char('\n')));
}

void Tmp3form1::show_in_edit1(const std::string& path) {
    // Keeps the path's own bytes beside the text shown for them. A name that is not valid UTF-8
    // shows with replacement characters, and converting that text back would give another name, so
    // path_in_edit1 returns the kept bytes while the text is unchanged.
    edit1_bytes_ = path;
    edit1_shown_ = text(path);
    Edit1->setText(edit1_shown_);
}

std::string Tmp3form1::path_in_edit1() const {
    // Once the user changes Edit1, the typed text, as UTF-8, is the path.
    return Edit1->text() == edit1_shown_ ? edit1_bytes_ : utf8(Edit1->text());
}

void Tmp3form1::BtnShowInfosClick() {
    const std::string path = path_in_edit1();
    // Set before the branch so a summary format disables the savers and the next MP3 enables them
    // again.
    allow_saving(!formats::has_summary_format(path));
    if (formats::has_summary_format(path)) return show_read_only(path);
    // The file is read once here; the show methods below only read the FileTags members.
    const tags::TagResult result = tags_.read(path, tags::FileTags::Audio::Analyse);
    // On failure the controls keep what the previous file showed.
    if (result != tags::TagResult::Success) {
        dialogs_.show_error("Cannot open file \"" + path + "\": " + std::string(tags::meaning(result)) + ".");
        return;
    }
    show_id3v1();
    show_id3v2();
    show_mpeg();
}

void Tmp3form1::allow_saving(bool allowed) {
    // Only the ID3v1 edits become read-only; the other controls stay editable while the savers are
    // off.
    for (QWidget* saver : savers_) saver->setEnabled(allowed);
    for (QLineEdit* field : {Lblv1Artist, Lblv1Titel, Lblv1Album, Lblv1Comment, Lblv1Track, Lblv1Year})
        field->setReadOnly(!allowed);
}

void Tmp3form1::show_read_only(const std::string& path) {
    formats::TAudioFile summary(errors_);
    summary.GetAudioInfo(path);
    Lblv1Artist->setText(text(summary.Artist));
    Lblv1Titel->setText(text(summary.Title));
    Lblv1Album->setText(text(summary.Album));
    Lblv1Comment->setText(text(summary.Comment));
    Lblv1Year->setText(text(summary.Year));
    // Cleared so the previous file's track does not stay beside this summary.
    Lblv1Track->clear();
    // findText gives -1 for a genre not in the list, which leaves no entry selected.
    cbIDv1Genres->setCurrentIndex(cbIDv1Genres->findText(text(summary.Genre)));
    // The note is appended after any tool output already in the memo.
    Memo1->appendPlainText(text(formats::only_mp3_tags_text));
}

void Tmp3form1::show_id3v1() {
    // current_values sets every field, so each dereference below reads an engaged optional.
    const tags::Id3v1Edit values = tags::current_values(tags_.v1);
    Lblv1Artist->setText(text(*values.artist));
    Lblv1Album->setText(text(*values.album));
    Lblv1Titel->setText(text(*values.title));
    Lblv1Comment->setText(text(*values.comment));
    Lblv1Year->setText(text(*values.year));
    Lblv1Track->setText(text(*values.track));
    // An empty genre selects nothing; a name the list lacks gives -1 from findText and selects
    // nothing too.
    cbIDv1Genres->setCurrentIndex(values.genre->empty() ? -1 : cbIDv1Genres->findText(text(*values.genre)));
    // Validity only colours the field; BtnID3v1WriteClick saves the text either way.
    show_validity(Lblv1Track, tags::IsValidTrack(utf8(Lblv1Track->text())));
    show_validity(Lblv1Year, tags::IsValidYear(utf8(Lblv1Year->text())));
}

void Tmp3form1::show_id3v2() {
    const tags::Id3v2Edit values = tags::current_values(tags_.v2);
    EdTuneplexFileID->setText(text(*values.file_id_comment));
    EdTuneplexSpezialKommentar->setText(text(*values.special_comment));
    EdCopyrightURL->setText(text(*values.copyright_url));
    EdAudioFileURL->setText(text(*values.audio_file_url));
    EDBrenusURL->setText(text(*values.website_url));
    EdDF->setText(text(*values.df_url));
    // The stored byte fits the bar's range of 0 to 255.
    SBRatingWMP->setValue(*values.media_player_rating);
    SBRatingTuneplex->setValue(*values.program_rating);
    // Any picture format Qt reads is shown; the tag keeps its bytes unless a new picture is loaded.
    show_picture(tags::cover_picture(tags_.v2), nullptr);
}

void Tmp3form1::show_mpeg() {
    const tags::MpegDetails details = tags::mpeg_details(tags_.mpeg);
    // References to the strings avoid copies; `details` lives until the end of the method.
    const std::pair<QLabel*, const std::string&> labels[] = {
        {LblDETVersion, details.version},     {LblDETHeaderAt, details.header_at},
        {LblDETBitrate, details.bitrate},     {LblDETSamplerate, details.samplerate},
        {LblDETDauer, details.duration},      {LblDETProtection, details.protection},
        {LblDETExtension, details.extension}, {LblDETCopyright, details.copyright},
        {LblDETOriginal, details.original},   {LblDETEmphasis, details.emphasis},
    };
    for (const auto& [label, value] : labels) label->setText(text(value));
}

// Shows the picture centred and scaled to fit; empties the image when the
// bytes are no picture (of `format`, when one is named) and returns false.
bool Tmp3form1::show_picture(const std::string& bytes, const char* format) {
    QImage image;
    // An empty byte string is caught first, so a tag without a cover just clears the image; with
    // format null Qt detects the format from the bytes.
    if (bytes.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                             static_cast<int>(bytes.size()), format)) {
        ImageLevel2->clear();
        return false;
    }
    // Scaled to the label's 196 by 196 keeping the aspect ratio, for example a 400 by 200 picture
    // becomes 196 by 98.
    ImageLevel2->setPixmap(
        QPixmap::fromImage(image.scaled(ImageLevel2->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void Tmp3form1::Button1Click() {
    seams::FilePickRequest request;
    request.filters = {{"Mp3-Dateien", "*.mp3"}};
    const auto pick = dialogs_.open_file(request);
    // A cancelled dialog leaves the window as it is; otherwise the first picked path is shown and
    // read at once.
    if (!pick) return;
    show_in_edit1(pick->paths.front());
    BtnShowInfosClick();
}

void Tmp3form1::BtnLoadImageLevel2Click() {
    seams::FilePickRequest request;
    request.filters = {{"(*.jpg;*.jpeg;)", "*.jpg;*.jpeg;"}};
    const auto pick = dialogs_.open_file(request);
    if (!pick) return;
    // A file that cannot be read gives empty bytes, which show_picture rejects.
    picture_ = platform::read_whole_file(pick->paths.front()).value_or(std::string());
    // Only bytes Qt decodes as JPEG count; on failure the image is cleared and picture_ emptied,
    // so saving leaves the tag's cover alone.
    PictureLoaded = show_picture(picture_, "JPG");
    if (!PictureLoaded) picture_.clear();
}

void Tmp3form1::report(tags::TagChange change, const std::string& path, tags::TagResult result) {
    // A success shows nothing; a failure names the change, the path and the result's meaning.
    if (result == tags::TagResult::Success) return;
    dialogs_.message_box(tags::failure_text(change, path, result), "Error", seams::MessageIcon::Error,
                         seams::MessageButtons::Ok);
}

void Tmp3form1::BtnID3v1WriteClick() {
    // Every ID3v1 field is set from its control, so each one is written, empty texts included.
    const tags::Id3v1Edit edit{
        .title = unicode(Lblv1Titel),
        .artist = unicode(Lblv1Artist),
        .album = unicode(Lblv1Album),
        .comment = unicode(Lblv1Comment),
        .year = unicode(Lblv1Year),
        .track = unicode(Lblv1Track),
        // With no genre selected the name is empty, which stores none.
        .genre = cbIDv1Genres->currentIndex() < 0 ? std::u16string()
                                                  : cbIDv1Genres->currentText().toStdU16String(),
    };
    const std::string path = path_in_edit1();
    report(tags::TagChange::WriteId3v1, path, tags_.save_id3v1(path, edit));
}

void Tmp3form1::BtnDeleteID3v1Click() {
    const std::string path = path_in_edit1();
    // Only the file changes; the edits keep their text until the next read.
    report(tags::TagChange::RemoveId3v1, path, tags_.v1.RemoveFromFile(path));
}

void Tmp3form1::BtnSaveLevel2Click() {
    // Only the frames the window shows are set; the text frames and the comment without a
    // description stay unset and keep their values in the file.
    tags::Id3v2Edit edit;
    edit.file_id_comment = unicode(EdTuneplexFileID);
    edit.special_comment = unicode(EdTuneplexSpezialKommentar);
    edit.copyright_url = unicode(EdCopyrightURL);
    edit.audio_file_url = unicode(EdAudioFileURL);
    edit.website_url = unicode(EDBrenusURL);
    edit.df_url = unicode(EdDF);
    edit.media_player_rating = static_cast<std::uint8_t>(SBRatingWMP->value());
    // The cast cannot lose bits, as the bars stop at 255; a bar at 0 removes that owner's rating
    // frame.
    edit.program_rating = static_cast<std::uint8_t>(SBRatingTuneplex->value());
    // The cover is replaced only after a JPEG was loaded since the last activation; otherwise the
    // tag keeps its picture bytes.
    if (PictureLoaded) edit.cover_jpeg = picture_;
    const std::string path = path_in_edit1();
    report(tags::TagChange::WriteId3v2, path, tags_.save_id3v2(path, edit));
}
