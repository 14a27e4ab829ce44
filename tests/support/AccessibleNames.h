#pragma once

// Checks that assistive tools can tell the controls of a window apart: every
// visible control (buttons, boxes, lists, tables, scroll bars, and any widget
// that takes the focus) has an accessible name, as the accessibility
// interface reports it.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

namespace zelvaret::testing {

inline bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           widget->focusPolicy() != Qt::NoFocus;
}

// The controls without a name, by object name and class.
inline QStringList unnamedControls(QWidget& window) {
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || !isControl(widget)) continue;
        // The item views' own viewports and scroll bars belong to the view.
        if (qobject_cast<QAbstractItemView*>(widget->parentWidget()) &&
            !widget->accessibleName().isEmpty())
            continue;
        // So do the scroll bars a scroll area keeps in its own containers.
        if (widget->parentWidget() &&
            widget->parentWidget()->objectName().startsWith(QLatin1String("qt_scrollarea")))
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face == nullptr || face->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                                     widget->metaObject()->className());
        }
    }
    return unnamed;
}

}  // namespace zelvaret::testing
