/*
 * Holds the working copy of a record's keystroke text and the editor's rules, apart from the
 * window itself. The view reports box changes through textChanged and keys through keyDown and
 * keyUp, and inserts the names it gets back; the text reaches the edit buffer only in save, which
 * exit also calls. The translate flag, font and size are kept in the shared Settings. Both the
 * edit buffer and the settings are held by reference and must outlive the presenter.
 */
#include "ui/presenters/KeystrokeEditorPresenter.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// The keystroke names of the translation table, by key; the other named keys
// (Num Lock, Scroll Lock, Break, F13 ...) are not in it.
std::optional<std::string_view> keystrokeName(NamedKey key) {
    static constexpr std::array<std::string_view, 12> kFunctionKeys{
        "{F1}", "{F2}", "{F3}", "{F4}",  "{F5}",  "{F6}",
        "{F7}", "{F8}", "{F9}", "{F10}", "{F11}", "{F12}"};
    switch (key) {
        case NamedKey::Backspace:
            return "{BS}";
        case NamedKey::Tab:
            return "{TAB}";
        case NamedKey::Enter:
            return "~";
        case NamedKey::Shift:
            return "+";
        case NamedKey::Control:
            return "^";
        case NamedKey::Alt:
            return "%";
        case NamedKey::CapsLock:
            return "{CAPSLOCK}";
        case NamedKey::Escape:
            return "{ESC}";
        case NamedKey::PageUp:
            return "{PGUP}";
        case NamedKey::PageDown:
            return "{PGDN}";
        case NamedKey::End:
            return "{END}";
        case NamedKey::Home:
            return "{HOME}";
        case NamedKey::Left:
            return "{LEFT}";
        case NamedKey::Up:
            return "{UP}";
        case NamedKey::Right:
            return "{RIGHT}";
        case NamedKey::Down:
            return "{DOWN}";
        case NamedKey::Insert:
            return "{INSERT}";
        case NamedKey::Delete:
            return "{DEL}";
        default:
            break;
    }
    // The function keys are found by their distance from F1, so F1 to F12 must stand in sequence
    // in NamedKey: F5 is 4 places on and gives "{F5}". Keys before F1 give a negative distance and
    // F13 gives 12, both outside the table, so they have no name.
    const int function = static_cast<int>(key) - static_cast<int>(NamedKey::F1);
    if (function >= 0 && function < static_cast<int>(kFunctionKeys.size()))
        return kFunctionKeys[static_cast<std::size_t>(function)];
    return std::nullopt;
}

}  // namespace

// changed_ is computed from text_, so text_ must stay declared before it in the class: members are
// initialized in the order of declaration.
KeystrokeEditorPresenter::KeystrokeEditorPresenter(EventRecord& editBuffer, Settings& settings)
    : editBuffer_(editBuffer),
      settings_(settings),
      text_(editBuffer[field::Keystrokes]),
      changed_(!text_.empty()) {}

void KeystrokeEditorPresenter::textChanged(std::string_view text) {
    text_ = text;
    changed_ = true;
}

void KeystrokeEditorPresenter::save() {
    editBuffer_[field::Keystrokes] = text_;
}

// Gives the stored text without touching text_; the working copy follows when the view reports the
// refilled box through textChanged. The reference is to the live field, so a later save changes
// what it shows.
const std::string& KeystrokeEditorPresenter::restore() const {
    return editBuffer_[field::Keystrokes];
}

void KeystrokeEditorPresenter::exit() {
    save();
}

void KeystrokeEditorPresenter::setTranslating(bool on) {
    settings_.keyTranslate = on ? -1 : 0;
}

std::optional<std::string_view> KeystrokeEditorPresenter::translation(const EditorKey& key) const {
    if (!translating() || !key.named) return std::nullopt;
    return keystrokeName(*key.named);
}

std::optional<std::string_view> KeystrokeEditorPresenter::keyDown(const EditorKey& key) {
    const std::optional<std::string_view> inserted = translation(key);
    const bool commandModifier =
        inserted && (key.named == NamedKey::Control || key.named == NamedKey::Alt);
    // Every key-down overwrites the note, so a second key after Ctrl clears it. With translation
    // off nothing was inserted and nothing is noted; Shift's "+" is not noted either.
    heldModifier_ = commandModifier ? key.named : std::nullopt;
    return inserted;
}

void KeystrokeEditorPresenter::keyUp(const EditorKey& key) {
    if (key.named && key.named == heldModifier_) heldModifier_.reset();
}

std::optional<std::string_view> KeystrokeEditorPresenter::takeBackModifierSign() {
    if (!heldModifier_) return std::nullopt;
    const NamedKey modifier = *heldModifier_;
    // Cleared before returning, so the same sign cannot be taken back twice. The name comes from
    // keystrokeName rather than translation(), so it is still found if the translate flag has been
    // switched off since.
    heldModifier_.reset();
    return keystrokeName(modifier);
}

FontMenuLayout KeystrokeEditorPresenter::fontMenu(std::vector<std::string> names) {
    // A stable sort keeps names that differ only in case in the order they were given.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lessIgnoreCase(a, b);
    });
    FontMenuLayout layout;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With 27 names a menu, indexes 0 to 26 go to the first, 27 to 53 to the second and the
        // rest from 54 on to the third.
        std::vector<std::string>& menu = i < kFontsPerMenu       ? layout.top
                                         : i < 2 * kFontsPerMenu ? layout.more
                                                                 : layout.moreMore;
        menu.push_back(std::move(names[i]));
    }
    return layout;
}

const std::array<int, 6>& KeystrokeEditorPresenter::sizeChoices() {
    static constexpr std::array<int, 6> kSizes{8, 10, 12, 14, 18, 24};
    return kSizes;
}

std::optional<double> KeystrokeEditorPresenter::storedFontSize() const {
    const double points = leadingNumber(settings_.editFontSize);
    // Zero and negative sizes count as no stored size, as does a text without a number.
    if (points <= 0) return std::nullopt;
    return points;
}

void KeystrokeEditorPresenter::fontTaken(std::string_view reportedName) {
    settings_.editFontName = reportedName;
}

void KeystrokeEditorPresenter::sizeTaken(double reportedPoints) {
    settings_.editFontSize = sizeText(reportedPoints);
}

std::string KeystrokeEditorPresenter::sizeText(double points) {
    // Rounding to whole hundredths first lets the digits be cut out with integer arithmetic. 8.25
    // gives 825, then "8", ".", "2", "5"; 10.5 gives 1050 and drops the last zero; 12 gives 1200
    // and gets no point at all.
    const long hundredths = std::lround(points * 100);
    std::string text = std::to_string(hundredths / 100);
    const long fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

KeystrokeEditorPresenter::EditMenuState KeystrokeEditorPresenter::editMenu(bool textSelected) {
    return {textSelected, textSelected, true};
}

void KeystrokeEditorPresenter::cut(EditorTextBox& box, TextClipboard& clipboard) {
    const std::string selected = box.selectedText();
    // Returning before the clear keeps the clipboard's old content when nothing is selected.
    if (selected.empty()) return;
    clipboard.clear();
    clipboard.setText(selected);
    box.replaceSelection({});
}

void KeystrokeEditorPresenter::copy(const EditorTextBox& box, TextClipboard& clipboard) {
    const std::string selected = box.selectedText();
    if (selected.empty()) return;
    clipboard.clear();
    clipboard.setText(selected);
}

void KeystrokeEditorPresenter::paste(EditorTextBox& box, const TextClipboard& clipboard) {
    // There is no test for an empty clipboard text: it makes the same call as Cut and so deletes
    // the selection.
    box.replaceSelection(clipboard.text());
}

}  // namespace zelvaret
