#pragma once
// "About": the product name with the version, the maker's line of rights and
// two links to the maker's pages.

#include <QDialog>

#include "seams/shell.h"

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(seams::Shell& shell, QWidget* parent = nullptr);

    // Puts the version in place of "%ver%" in the product name; from the
    // second showing on there is nothing left to replace.
    void fill_in_version();

private:
    QLabel* ProductName = nullptr;
};
