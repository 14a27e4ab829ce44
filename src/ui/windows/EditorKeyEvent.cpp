/*
 * Translates a Qt key event into the values the keystroke editor works with. namedKeyOf() names
 * the keys it lists and gives no name to the rest, so for a character key it is the text that
 * tells what was typed. editorKeyFrom() joins the name, the modifiers and the text.
 */
#include "ui/windows/EditorKeyEvent.h"

#include <QKeyEvent>

#include "ui/windows/WindowChrome.h"

namespace zelvaret {

namespace {

std::optional<NamedKey> namedKeyOf(int key) {
    // The offset from F1 is carried over: F5, four above F1, becomes NamedKey::F1 + 4. This needs
    // NamedKey to hold F1 to F16 in one unbroken run. F17 and above go on to the switch and get no
    // name.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace:
            return NamedKey::Backspace;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:  // Tab while Shift is held
            return NamedKey::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:  // the keypad's
            return NamedKey::Enter;
        case Qt::Key_Shift:
            return NamedKey::Shift;
        case Qt::Key_Control:
            return NamedKey::Control;
        case Qt::Key_Alt:
            return NamedKey::Alt;
        case Qt::Key_CapsLock:
            return NamedKey::CapsLock;
        case Qt::Key_NumLock:
            return NamedKey::NumLock;
        case Qt::Key_ScrollLock:
            return NamedKey::ScrollLock;
        case Qt::Key_Escape:
            return NamedKey::Escape;
        case Qt::Key_PageUp:
            return NamedKey::PageUp;
        case Qt::Key_PageDown:
            return NamedKey::PageDown;
        case Qt::Key_End:
            return NamedKey::End;
        case Qt::Key_Home:
            return NamedKey::Home;
        case Qt::Key_Left:
            return NamedKey::Left;
        case Qt::Key_Up:
            return NamedKey::Up;
        case Qt::Key_Right:
            return NamedKey::Right;
        case Qt::Key_Down:
            return NamedKey::Down;
        case Qt::Key_Insert:
            return NamedKey::Insert;
        case Qt::Key_Delete:
            return NamedKey::Delete;
        case Qt::Key_Pause:
            return NamedKey::Break;
        case Qt::Key_Clear:  // the keypad 5 with Num Lock off
            return NamedKey::Clear;
        case Qt::Key_Help:
            return NamedKey::Help;
        case Qt::Key_Print:
            return NamedKey::PrintScreen;
        default:
            // AltGr (Level 3 shift), Meta, dead keys and every key that types
            // a character.
            return std::nullopt;
    }
}

}  // namespace

EditorKey editorKeyFrom(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    EditorKey key;
    key.named = namedKeyOf(event.key());
    key.modifiers.shift = held.testFlag(Qt::ShiftModifier);
    key.modifiers.control = held.testFlag(Qt::ControlModifier);
    key.modifiers.alt = held.testFlag(Qt::AltModifier);
    // The press of AltGr itself counts as AltGr held, whether or not the event carries the
    // group-switch modifier.
    key.modifiers.altGr = held.testFlag(Qt::GroupSwitchModifier) || event.key() == Qt::Key_AltGr;
    // Tells the keypad's keys from their twins, which share a name: both Enter keys are
    // NamedKey::Enter.
    key.modifiers.keypad = held.testFlag(Qt::KeypadModifier);
    key.text = toUtf8(event.text());
    return key;
}

}  // namespace zelvaret
