/*
 * Shows the caption as a link: blue, underlined, with a hand cursor. A left press turns it purple.
 * Releasing the button restores the colour and, if the pointer is still over the label, opens URL,
 * or the caption when URL is blank, through the given Shell. Its right-click menu holds a single
 * "Copy" action for the caption.
 */
#include "app/qt_url_label.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

TUrlLabel::TUrlLabel(seams::Shell& shell, const QString& caption, const QString& url, QWidget* parent)
    : QLabel(caption, parent), URL(url), shell_(shell), released_colour_(Qt::blue) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    set_colour(released_colour_);

    // With ActionsContextMenu, the widget's own actions make up its right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Copy"), this);
    // The object name lets the action be looked up with findChild.
    copy->setObjectName(QStringLiteral("Copy"));
    connect(copy, &QAction::triggered, this, &TUrlLabel::copy_caption);
    addAction(copy);
}

void TUrlLabel::set_colour(const QColor& colour) {
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, colour);
    setPalette(shades);
}

void TUrlLabel::open_link() {
    QString target = URL;
    // URL made only of spaces counts as blank; a URL that is not blank is passed on untrimmed.
    if (target.trimmed().isEmpty()) target = text();
    if (target.trimmed().isEmpty()) return;
    // bytes must outlive the call, because the string_view points into it.
    const QByteArray bytes = target.toUtf8();
    shell_.open(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TUrlLabel::copy_caption() {
    QGuiApplication::clipboard()->setText(text());
}

void TUrlLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Saves the colour shown before the press, so the release restores it rather than always
        // restoring blue.
        released_colour_ = palette().color(QPalette::WindowText);
        set_colour(QColor(0x80, 0x00, 0x80));  // purple
    }
    QLabel::mousePressEvent(event);
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        set_colour(released_colour_);
        // Releasing outside the label restores the colour but opens nothing, so dragging off the
        // label cancels the click.
        if (rect().contains(event->position().toPoint())) open_link();
    }
    QLabel::mouseReleaseEvent(event);
}
