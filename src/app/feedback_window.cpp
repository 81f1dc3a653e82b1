/*
 * Builds the feedback dialog: four rows, German then English, each a text label with a link label
 * under it, and an OK button that accepts the dialog.
 */
#include "app/feedback_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/maker_addresses.h"
#include "app/qt_url_label.h"
#include "app/qt_window_text.h"

namespace {

// This mailto target for the support address belongs to this file alone.
const std::string mail_link = "mailto:" + std::string(app::maker::support_mail);

}  // namespace

TForm2::TForm2(seams::Shell& shell, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Feedback"));
    auto* layout = new QVBoxLayout(this);

    // Each invitation with the link it leads to.
    const struct {
        const char* text;
        std::string_view caption;
        std::string_view url;
    } rows[] = {
        {"Wenn du Fehler in dem Programm entdeckt oder Verbesserungsvorschl\xC3\xA4ge\r\n hast, dann schicke "
         "uns doch "
         "einfach eine E-Mail\r\n",
         app::maker::support_mail, mail_link},
        {"Oder besuche unser Forum unter Infos:", app::maker::forum, app::maker::forum},
        {"You have found a bug or you have a suggestion for improvement then \r\nwrite us an e-mail: \r\n",
         app::maker::support_mail, mail_link},
        {"Or visit our forum, infos", app::maker::forum, app::maker::forum},
    };
    // One counter names both widgets of a row, so the third row gives Label3 and UrlLabel3.
    int number = 1;
    for (const auto& row : rows) {
        auto* text = new QLabel(window_text(row.text), this);
        text->setObjectName(QStringLiteral("Label%1").arg(number));
        layout->addWidget(text);
        auto* link = new TUrlLabel(shell, window_text(row.caption), window_text(row.url), this);
        link->setObjectName(QStringLiteral("UrlLabel%1").arg(number));
        layout->addWidget(link);
        ++number;
    }
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
