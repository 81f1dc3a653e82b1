/*
 * Builds the About dialog: a sunken panel with the program icon beside a column of lines, then an
 * OK button that accepts the dialog. The column holds the bold product name and rights line, two
 * link labels and a closing stretch. The product name keeps the "%ver%" placeholder until
 * fill_in_version replaces it, so the version shows only after that call.
 */
#include "app/about_window.h"

#include <QHBoxLayout>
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
    // The box takes the size its texts ask for, in whatever font and version.
    auto* window = new QVBoxLayout(this);
    window->setSizeConstraint(QLayout::SetFixedSize);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* columns = new QHBoxLayout(panel);
    window->addWidget(panel);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(48, 48));
    columns->addWidget(icon, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout();
    columns->addLayout(lines);
    ProductName = new QLabel(QStringLiteral("Zumaro Trackferry %ver%"), panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    auto* rights = new QLabel(window_text(app::maker::rights_line), panel);
    rights->setObjectName(QStringLiteral("Copyright"));
    // Each label gets a bold copy of its own font, and adding it here sets the column order:
    // product name first, then rights.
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
        // The names come out as UrlLabel1 for the web site and UrlLabel2 for the forum, following
        // the order of sites.
        link->setObjectName(QStringLiteral("UrlLabel%1").arg(number++));
        lines->addWidget(link);
    }
    // The stretch holds the lines at the top when the row is taller than they need.
    lines->addStretch();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    window->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::fill_in_version() {
    ProductName->setText(
        ProductName->text().replace(QStringLiteral("%ver%"), window_text(texts::version_text)));
}
