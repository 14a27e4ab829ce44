/*
 * Keeps the mark in the widget's own palette, with no separate state: fieldMarked() compares the
 * present colour with the one setFieldMarked() writes.
 */
#include "ui/windows/FieldMark.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace zelvaret {

namespace {

const QColor kMarked{0x00, 0x00, 0x80};
const QColor kUnmarked{0x00, 0x00, 0x00};

bool hasTextColour(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget);
}

}  // namespace

void setFieldMarked(QWidget* widget, bool marked) {
    if (!widget || !hasTextColour(widget)) return;
    QPalette palette = widget->palette();
    const QColor& colour = marked ? kMarked : kUnmarked;
    // Labels draw with WindowText, while buttons may use either role depending on the style, so
    // both are set and fieldMarked() needs to read only one.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

bool fieldMarked(const QWidget* widget) {
    return widget && widget->palette().color(QPalette::WindowText) == kMarked;
}

}  // namespace zelvaret
