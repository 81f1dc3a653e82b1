#include "tracklist/file_filter_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

template <typename Widget>
Widget* placed(Widget* widget, const char* name, int left, int top) {
    widget->setObjectName(text(name));
    widget->move(left, top);
    widget->adjustSize();
    return widget;
}

}  // namespace

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(text("Form6"));
    setWindowTitle(text("Files"));
    setFixedSize(195, 264);

    CheckBox1 = placed(new QCheckBox(text("All files"), this), "CheckBox1", 24, 16);
    CheckBox1->setChecked(true);
    placed(new QLabel(text("OR the following files"), this), "Label1", 16, 40);
    auto* group = new QGroupBox(this);
    group->setObjectName(text("GroupBox1"));
    group->setGeometry(16, 56, 145, 113);
    CheckBox2 = placed(new QCheckBox(text(".mp3"), group), "CheckBox2", 8, 8);
    CheckBox3 = placed(new QCheckBox(text(".wav"), group), "CheckBox3", 8, 27);
    CheckBox4 = placed(new QCheckBox(text(".ogg"), group), "CheckBox4", 8, 46);
    CheckBox5 = placed(new QCheckBox(text(".midi"), group), "CheckBox5", 8, 67);
    CheckBox6 = placed(new QCheckBox(text(".wma"), group), "CheckBox6", 8, 88);
    auto* ok = placed(new QPushButton(text("ok"), this), "Button1", 48, 184);
    ok->setDefault(true);

    connect(CheckBox1, &QCheckBox::clicked, this, &TForm6::CheckBox1Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm6::CheckBox1Click() {
    const bool all = CheckBox1->isChecked();
    for (QCheckBox* type : {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) {
        if (all) type->setChecked(false);
        type->setEnabled(!all);
    }
}

void TForm6::showEvent(QShowEvent* event) {
    CheckBox1Click();
    QDialog::showEvent(event);
}

tracklist::ScanFilter TForm6::filter() const {
    if (CheckBox1->isChecked()) return {.all_files = true};
    return {.mp3 = CheckBox2->isChecked(),
            .wav = CheckBox3->isChecked(),
            .ogg = CheckBox4->isChecked(),
            .midi = CheckBox5->isChecked(),
            .wma = CheckBox6->isChecked()};
}
