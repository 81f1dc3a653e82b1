/*
 * Builds the Files dialog in code: an All files box, a group holding one box per audio type, and
 * an ok button that accepts. Checking All files clears and disables the type boxes, and the same
 * is done on each show, so the dialog always opens in a state that matches its boxes. filter then
 * reports either all files or exactly the checked types.
 */
#include "tracklist/file_filter_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Gives the widget the object name passed in and returns the same pointer, so creation, naming and
// storing fit in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(text(name));
    return widget;
}

}  // namespace

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(text("Form6"));
    setWindowTitle(text("Files"));
    // The window takes the size its captions ask for.
    auto* window = new QVBoxLayout(this);
    // The fixed-size constraint holds the dialog to its layout's size hint, so it cannot be
    // resized by hand.
    window->setSizeConstraint(QLayout::SetFixedSize);

    CheckBox1 = named(new QCheckBox(text("All files"), this), "CheckBox1");
    CheckBox1->setChecked(true);
    window->addWidget(CheckBox1);
    window->addWidget(named(new QLabel(text("OR the following files"), this), "Label1"));
    auto* group = named(new QGroupBox(this), "GroupBox1");
    auto* types = new QVBoxLayout(group);
    window->addWidget(group);
    // Each row stores its new box into the member through the pointer, so one loop fills CheckBox2
    // to CheckBox9 with their names and captions.
    const struct {
        const char* name;
        const char* caption;
        QCheckBox** box;
    } type_boxes[] = {{"CheckBox2", ".mp3", &CheckBox2},
                      {"CheckBox3", ".wav", &CheckBox3},
                      {"CheckBox4", ".ogg", &CheckBox4},
                      {"CheckBox5", ".midi", &CheckBox5},
                      {"CheckBox6", ".wma", &CheckBox6},
                      {"CheckBox7", ".flac", &CheckBox7},
                      {"CheckBox8", ".opus", &CheckBox8},
                      {"CheckBox9", ".m4a", &CheckBox9}};
    for (const auto& type : type_boxes) {
        *type.box = named(new QCheckBox(text(type.caption), group), type.name);
        types->addWidget(*type.box);
    }
    auto* ok = named(new QPushButton(text("ok"), this), "Button1");
    ok->setDefault(true);
    window->addWidget(ok, 0, Qt::AlignHCenter);

    // clicked fires only on user action, not on setChecked, which is why showEvent calls the
    // handler itself.
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm6::CheckBox1Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm6::CheckBox1Click() {
    const bool all = CheckBox1->isChecked();
    for (QCheckBox* type : {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9}) {
        // Clearing before disabling leaves no type chosen while All files is on, so turning it off
        // later starts from an empty selection.
        if (all) type->setChecked(false);
        type->setEnabled(!all);
    }
}

void TForm6::showEvent(QShowEvent* event) {
    CheckBox1Click();
    QDialog::showEvent(event);
}

tracklist::ScanFilter TForm6::filter() const {
    // All files wins outright and the type boxes are not read, though they are cleared anyway.
    if (CheckBox1->isChecked()) return {.all_files = true};
    return {.mp3 = CheckBox2->isChecked(),
            .wav = CheckBox3->isChecked(),
            .ogg = CheckBox4->isChecked(),
            .midi = CheckBox5->isChecked(),
            .wma = CheckBox6->isChecked(),
            .flac = CheckBox7->isChecked(),
            .opus = CheckBox8->isChecked(),
            .m4a = CheckBox9->isChecked()};
}
