/*
 * Builds the donation dialog. For German and then English it adds a text label and two links: that
 * language's donation page and the support address. Below them are a clickable Donate picture and
 * an OK button that accepts the dialog. The picture opens the payment page through the shell kept
 * by reference, so the shell must outlive the dialog. The texts break lines with "\r\n" and write
 * umlauts as UTF-8 escapes.
 */
#include "app/donation_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/maker_addresses.h"
#include "app/qt_clickable_label.h"
#include "app/qt_url_label.h"
#include "app/qt_window_text.h"

namespace {

constexpr const char* german_text =
    "Dieses Programm ist Freeware und kann kostenlos genutzt und weitergegeben\r\n werden. Solltest du es "
    "jedoch zu "
    "kommerziellen Zwecken nutzen oder sehr\r\nh\xC3\xA4ufig einsetzen, erwarten wir eine kleine Spende, um "
    "unsere "
    "Arbeit zu \r\nunterst\xC3\xBCtzen. Die H\xC3\xB6he der Spende kannst du selbst bestimmen. \r\nDu kannst "
    "\xC3\xBC"
    "ber Paypal spenden oder per \xC3\x9C"
    "berweisung. Die notwendigen\r\nDaten f\xC3\xBCr eine \xC3\x9C"
    "berweisung findest du unter \r\n\r\n\r\nBei Fragen schick uns einfach eine E-Mail an ";
constexpr const char* english_text =
    "This program is Freeware and can free of charge used and to impart.\r\nIf you should use it, however, "
    "for "
    "commercial purposes or start very often, \r\nwe expect a small donation, to forward our work. You self "
    "can "
    "determine \r\nthe height of the donation. You can give about Paypal or by transfer\r\nMore infos about "
    "donation "
    "on our website:\r\n\r\n\r\nIf you have a question write us an e-mail";

// The mailto target is built once at start-up. It is the url of every mail link, while the caption
// shows the plain address.
const std::string mail_link = "mailto:" + std::string(app::maker::support_mail);

}  // namespace

TForm4::TForm4(seams::Shell& shell, QWidget* parent) : QDialog(parent), shell_(shell) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Spende/Donate"));
    auto* layout = new QVBoxLayout(this);

    const struct {
        const char* text;
        std::string_view donation_page;
    } languages[] = {{german_text, app::maker::donation_page_german},
                     {english_text, app::maker::donation_page_english}};
    // Both counters run across the two languages. Names go Label1 and Label2, and UrlLabel1 to
    // UrlLabel4: the German page and mail, then the English ones.
    int text_count = 0;
    int link_count = 0;
    for (const auto& language : languages) {
        auto* text = new QLabel(window_text(language.text), this);
        text->setObjectName(QStringLiteral("Label%1").arg(++text_count));
        layout->addWidget(text);
        // For the donation page, the caption and the target are the same text.
        const std::pair<std::string_view, std::string_view> links[] = {
            {language.donation_page, language.donation_page}, {app::maker::support_mail, mail_link}};
        for (const auto& [caption, url] : links) {
            auto* link = new TUrlLabel(shell, window_text(caption), window_text(url), this);
            link->setObjectName(QStringLiteral("UrlLabel%1").arg(++link_count));
            layout->addWidget(link);
        }
    }

    auto* picture = new ClickableLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setText(QStringLiteral("Donate"));
    picture->setCursor(Qt::PointingHandCursor);
    picture->setStyleSheet(
        QStringLiteral("background: #ffc439; color: #1d3557; font-weight: bold;"
                       "border-radius: 6px; padding: 6px 18px;"));
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    // A click goes to Image1Click, which hands the payment page to shell_.
    connect(picture, &ClickableLabel::clicked, this, &TForm4::Image1Click);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm4::Image1Click() {
    shell_.open(app::maker::payment_page);
}
