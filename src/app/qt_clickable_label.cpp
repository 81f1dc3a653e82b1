/*
 * Emits clicked() on a left press, then passes every press on to QLabel.
 */
#include "app/qt_clickable_label.h"

#include <QMouseEvent>

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}
