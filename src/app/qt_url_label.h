#pragma once
// A hyperlink label: hand cursor, blue underlined text, purple while the left
// button is held on it. A click opens its URL with the desktop (its caption
// when the URL is blank); its context menu copies the caption.

#include <QLabel>

#include "seams/shell.h"

class TUrlLabel : public QLabel {
    Q_OBJECT
public:
    TUrlLabel(seams::Shell& shell, const QString& caption, const QString& url, QWidget* parent = nullptr);

    QString URL;

    // What a click does: opens URL unchanged, or the caption when URL is empty
    // or only spaces; nothing when both are blank.
    void open_link();
    // The context menu's "Copy": the caption to the clipboard.
    void copy_caption();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void set_colour(const QColor& colour);

    seams::Shell& shell_;
    QColor released_colour_;
};
