#pragma once
// "Advanced copy": target folder, playlist name, numbering and one of three
// layouts in one dialog. It is made anew for every run of the command and
// shows the choices it was last confirmed with.

#include <QDialog>

#include <filesystem>

#include "copy/copy_passes.h"
#include "seams/dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TAdvanced_copy : public QDialog {
public:
    TAdvanced_copy(seams::Dialogs& dialogs, QWidget* parent);

    // The captions from the language catalogue (section Advanced_copy).
    void apply_texts(const std::filesystem::path& app_dir);

    // Set by "Abort"; closing the dialog any other way counts as OK.
    bool aborted = false;

    void Button1Click();  // the folder dialog, on a fresh empty folder
    void BitBtn1Click();  // OK
    void BitBtn2Click();  // Abort: also empties the target

    // What the user chose: the layout is the selected item of `Option`.
    copy::AdvancedChoice choice() const;
    // Shows `chosen` in the controls, as choice() gives it back.
    void show_choice(const copy::AdvancedChoice& chosen);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* number_all_files = nullptr;
    QGroupBox* Option = nullptr;
    QRadioButton* option_items[3] = {};
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    seams::Dialogs& dialogs_;
};
