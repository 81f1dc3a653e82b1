/*
 * A Qt dialog that asks for the options of an advanced copy: a target folder, a playlist name,
 * whether to number every file, and one of three layouts. The constructor builds named widgets
 * with English default texts, and apply_texts() replaces those texts with catalogue texts.
 * show_choice() fills the widgets from an AdvancedChoice and choice() reads them back. The OK and
 * Abort handlers set `aborted` before closing the dialog.
 */
#include "copy/advanced_copy_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "copy/target_folder.h"
#include "texts/language_catalogue.h"

namespace {

// The string's bytes are read as UTF-8, with the length passed explicitly.
QString from_bytes(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Returns the same pointer, so a widget can be created and named in one expression.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

}  // namespace

TAdvanced_copy::TAdvanced_copy(seams::Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Advanced_copy"));
    setWindowTitle(QStringLiteral("Advanced copy"));

    Label1 = named(new QLabel(QStringLiteral("Target folder:"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Button1 = named(new QPushButton(QStringLiteral("..."), this), "Button1");
    Label2 = named(new QLabel(QStringLiteral("Playlist name"), this), "Label2");
    Edit2 = named(new QLineEdit(QStringLiteral("playlist.m3u"), this), "Edit2");
    number_all_files = named(new QCheckBox(QStringLiteral("Number all files"), this), "number_all_files");
    Option = named(new QGroupBox(QStringLiteral("Option"), this), "Option");
    auto* items = new QVBoxLayout(Option);
    for (int i = 0; i < 3; ++i) {
        // The buttons are named "Option0" to "Option2". Because they share the group box as
        // parent, checking one unchecks the others.
        option_items[i] = named(new QRadioButton(Option), ("Option" + std::to_string(i)).c_str());
        items->addWidget(option_items[i]);
    }
    option_items[1]->setChecked(true);  // all files flat into the target
    BitBtn1 = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("Abort"), this), "BitBtn2");
    // Pressing Enter in the dialog activates OK.
    BitBtn1->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(Button1, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(Edit2, 3, 0, 1, 2);
    grid->addWidget(number_all_files, 4, 0, 1, 2);
    grid->addWidget(Option, 5, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    // The buttons are only placed in the box here; their clicks reach the dialog through the
    // connects below, not through the box's own signals.
    buttons->addButton(BitBtn1, QDialogButtonBox::AcceptRole);
    buttons->addButton(BitBtn2, QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 6, 0, 1, 2);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TAdvanced_copy::apply_texts(const std::filesystem::path& app_dir) {
    namespace t = texts::advanced_copy;
    // Each text is looked up in the language catalogue found under `app_dir`.
    auto text = [&](const texts::CatalogueText& catalogue) { return from_bytes(texts::language_text(app_dir, catalogue)); };
    setWindowTitle(text(t::CAPTION));
    Label1->setText(text(t::TARGET));
    Label2->setText(text(t::PLAYLIST_NAME));
    number_all_files->setText(text(t::Number_all_files));
    option_items[0]->setText(text(t::OPTION1));
    option_items[1]->setText(text(t::OPTION2));
    option_items[2]->setText(text(t::OPTION3));
}

void TAdvanced_copy::Button1Click() {
    std::string folder;
    // An empty result means no folder was chosen, so the field keeps its old text.
    copy::select_folder(dialogs_, copy::select_folder_prompt, folder);
    if (!folder.empty()) Edit1->setText(from_bytes(folder));
}

void TAdvanced_copy::BitBtn1Click() {
    // `aborted` is set before accept() so that a caller who reads it after the dialog closes sees
    // the right value.
    aborted = false;
    accept();
}

void TAdvanced_copy::BitBtn2Click() {
    aborted = true;
    // The target is cleared, so a choice() read after an abort has an empty target.
    Edit1->clear();
    reject();
}

copy::AdvancedChoice TAdvanced_copy::choice() const {
    copy::AdvancedChoice chosen;
    chosen.target = Edit1->text().toStdString();
    chosen.playlist_name = Edit2->text().toStdString();
    chosen.number_all_files = number_all_files->isChecked();
    // The index of the checked button becomes the layout's value. If no button is checked, the
    // layout keeps AdvancedChoice's default.
    for (int i = 0; i < 3; ++i) {
        if (option_items[i]->isChecked()) chosen.layout = static_cast<copy::AdvancedLayout>(i);
    }
    return chosen;
}

void TAdvanced_copy::show_choice(const copy::AdvancedChoice& chosen) {
    Edit1->setText(from_bytes(chosen.target));
    Edit2->setText(from_bytes(chosen.playlist_name));
    number_all_files->setChecked(chosen.number_all_files);
    // The layout's value is used directly as an index, so it must lie between 0 and 2.
    option_items[static_cast<int>(chosen.layout)]->setChecked(true);
}
