#pragma once
// "Feedback": where to send faults and suggestions, in German and English.

#include <QDialog>

#include "seams/shell.h"

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(seams::Shell& shell, QWidget* parent = nullptr);
};
