/*
 * Blocks mouse, wheel, key and touch input to one window while refusing is on. An event filter on
 * the whole application sees events before their receivers do and drops those that are user input
 * for an object of that window.
 */
#include "ui/InputRefusal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zelvaret {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

}  // namespace

InputRefusal::InputRefusal(QWidget& window) : QObject(&window), window_(window) {}

void InputRefusal::setRefusing(bool refusing) {
    if (refusing == refusing_) return;
    refusing_ = refusing;
    if (refusing) {
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

bool InputRefusal::belongsToWindow(const QObject* object) const {
    // Walks up the parents, starting with the object itself, so the window, its nested children
    // and dialogs parented to it match.
    for (; object != nullptr; object = object->parent()) {
        if (object == &window_) return true;
    }
    return false;
}

bool InputRefusal::eventFilter(QObject* watched, QEvent* event) {
    // True ends the event here; painting, timers and closing go on as usual.
    return isUserInput(event->type()) && belongsToWindow(watched);
}

}  // namespace zelvaret
