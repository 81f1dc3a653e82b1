#include "app/about_window.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/maker_addresses.h"
#include "app/qt_url_label.h"
#include "app/qt_window_text.h"
#include "texts/version.h"

TAboutBox::TAboutBox(seams::Shell& shell, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(298, 205);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 282, 153);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(48, 48));
    icon->setGeometry(8, 8, 56, 56);

    auto* lines = new QVBoxLayout();
    ProductName = new QLabel(QStringLiteral("Zumaro Trackferry %ver%"), panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    auto* rights = new QLabel(window_text(app::maker::rights_line), panel);
    rights->setObjectName(QStringLiteral("Copyright"));
    for (QLabel* bold : {ProductName, rights}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        lines->addWidget(bold);
    }
    const std::string_view sites[] = {app::maker::web_site, app::maker::forum};
    int number = 1;
    for (std::string_view site : sites) {
        auto* link = new TUrlLabel(shell, window_text(site), window_text(site), panel);
        link->setObjectName(QStringLiteral("UrlLabel%1").arg(number++));
        lines->addWidget(link);
    }
    auto* text_area = new QWidget(panel);
    text_area->setLayout(lines);
    text_area->setGeometry(72, 4, 206, 145);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    ok->setGeometry(111, 168, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::fill_in_version() {
    ProductName->setText(
        ProductName->text().replace(QStringLiteral("%ver%"), window_text(texts::version_text)));
}
