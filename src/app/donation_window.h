#pragma once
// "Spende/Donate": the request for a donation, in German and English, with
// the donation pages and the e-mail address.

#include <QDialog>

#include "seams/shell.h"

class TForm4 : public QDialog {
    Q_OBJECT
public:
    TForm4(seams::Shell& shell, QWidget* parent = nullptr);

    // A click on the donation picture: the payment page in the browser.
    void Image1Click();

private:
    seams::Shell& shell_;
};
