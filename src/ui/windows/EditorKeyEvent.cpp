#include "ui/windows/EditorKeyEvent.h"

#include <QKeyEvent>

#include "ui/windows/WindowChrome.h"

namespace zelvaret {

namespace {

EditorKeyId keyIdOf(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<EditorKeyId>(static_cast<int>(EditorKeyId::F1) + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace:
            return EditorKeyId::Backspace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Tab while Shift is held
            return EditorKeyId::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:  // the keypad's
            return EditorKeyId::Enter;
        case Qt::Key_Shift:
            return EditorKeyId::Shift;
        case Qt::Key_Control:
            return EditorKeyId::Control;
        case Qt::Key_Alt:
            return EditorKeyId::Alt;
        case Qt::Key_CapsLock:
            return EditorKeyId::CapsLock;
        case Qt::Key_Escape:
            return EditorKeyId::Escape;
        case Qt::Key_PageUp:
            return EditorKeyId::PageUp;
        case Qt::Key_PageDown:
            return EditorKeyId::PageDown;
        case Qt::Key_End:
            return EditorKeyId::End;
        case Qt::Key_Home:
            return EditorKeyId::Home;
        case Qt::Key_Left:
            return EditorKeyId::Left;
        case Qt::Key_Up:
            return EditorKeyId::Up;
        case Qt::Key_Right:
            return EditorKeyId::Right;
        case Qt::Key_Down:
            return EditorKeyId::Down;
        case Qt::Key_Insert:
            return EditorKeyId::Insert;
        case Qt::Key_Delete:
            return EditorKeyId::Delete;
        default:
            // AltGr (Level 3 shift), Meta, Num Lock, dead keys and every key
            // that types a character.
            return EditorKeyId::Other;
    }
}

}  // namespace

EditorKey editorKeyFrom(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    EditorKey key;
    key.id = keyIdOf(event.key());
    key.modifiers.shift = held.testFlag(Qt::ShiftModifier);
    key.modifiers.control = held.testFlag(Qt::ControlModifier);
    key.modifiers.alt = held.testFlag(Qt::AltModifier);
    key.modifiers.altGr = held.testFlag(Qt::GroupSwitchModifier) || event.key() == Qt::Key_AltGr;
    key.modifiers.keypad = held.testFlag(Qt::KeypadModifier);
    key.text = toUtf8(event.text());
    return key;
}

}  // namespace zelvaret
