#pragma once
// "Files": the file-type filter of the folder command. Created once at start
// and kept, so it shows the user's last choice the next time.

#include <QDialog>

#include "tracklist/folder_scan.h"

class QCheckBox;

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    // The choices as the window shows them: "All files", or the checked types.
    tracklist::ScanFilter filter() const;

    // "All files" checked: the type boxes are cleared and locked; unchecked:
    // they can be chosen again.
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;  // the formats added later: .flac, .opus, .m4a
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox9 = nullptr;
};
