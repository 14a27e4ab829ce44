#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventRecord.h"
#include "core/Settings.h"
#include "platform/KeyStroke.h"

namespace zelvaret {

// A key as the keystroke editor sees it on key-down: which key it is (by its
// name in the keystroke notation; nothing for a key that types a character or
// has no name, such as AltGr), the modifiers held, and the text the key types
// on the current layout ("a", "A", "ä", "@" with AltGr, "€" ...; empty for
// keys that type nothing).
struct EditorModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool altGr = false;
    bool keypad = false;  // the key is on the numeric keypad
};

struct EditorKey {
    std::optional<NamedKey> named;
    EditorModifiers modifiers;
    std::string text;
};

// The keystroke editor's text box as its commands see it.
class EditorTextBox {
  public:
    virtual ~EditorTextBox() = default;
    virtual std::string selectedText() const = 0;
    // Replaces the selection (or inserts at the caret when nothing is selected).
    virtual void replaceSelection(std::string_view text) = 0;
};

// The system clipboard, as text.
class TextClipboard {
  public:
    virtual ~TextClipboard() = default;
    virtual void clear() = 0;
    virtual void setText(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

// The names of the Font menu: the first 27 on the menu itself, the next 27 in
// a "More" submenu, and all the rest in a second "More" inside the first.
struct FontMenuLayout {
    std::vector<std::string> top;
    std::vector<std::string> more;
    std::vector<std::string> moreMore;
};

// The rules of the keystroke editor: an enlarged editing window for the
// keystroke text of the record being edited (field 4 of the edit buffer),
// with key-name translation, a remembered font and size, and the clipboard
// commands. The window works on a copy of the text; field 4 changes only by
// Save and Exit.
class KeystrokeEditorPresenter {
  public:
    // Opening: the text is field 4 of the edit buffer.
    KeystrokeEditorPresenter(EventRecord& editBuffer, Settings& settings);

    // The text the box shows when the window opens.
    const std::string& text() const { return text_; }
    // Every change of the box's text.
    void textChanged(std::string_view text);

    // "&Save" and "&Restore": disabled until the text first changes (the
    // opening fill with a non-empty field 4 counts); never disabled again.
    bool saveAndRestoreEnabled() const { return changed_; }
    // "&Save": the text goes to field 4.
    void save();
    // "&Restore": the text of field 4 (as of the last Save, or the opening),
    // for the box to show again.
    const std::string& restore() const;
    // "E&xit": the text goes to field 4; the window then closes. Closing by
    // the close box instead leaves field 4 as it is.
    void exit();

    // The translate flag ("KeyTranslate": -1 on, 0 off; any non-zero value
    // reads as on).
    bool translating() const { return settings_.keyTranslate != 0; }
    void setTranslating(bool on);

    // Key-down while the translate flag is on: the keystroke name of a key of
    // the translation table, to be inserted at the caret in place of the
    // selection, the key itself having no other effect. Nothing for every
    // other key (it types or acts as usual, also with AltGr or a dead key on
    // a non-US layout) and for every key while the flag is off. Held
    // modifiers do not change the name: Shift, Ctrl and Alt have been
    // inserted by their own key-down.
    std::optional<std::string_view> translation(const EditorKey& key) const;

    // The key-downs and key-ups the box receives. keyDown gives what
    // translation() gives, and notes a "^" or "%" that Ctrl or Alt inserted
    // while that key is held and no other key has come since.
    std::optional<std::string_view> keyDown(const EditorKey& key);
    void keyUp(const EditorKey& key);
    // One of the window's commands runs (a menu opens or a menu item is
    // chosen). When it came from a shortcut of the held Ctrl or Alt (Ctrl+S,
    // Alt+F ...), the sign that key's own key-down inserted is no keystroke
    // text: it is returned for the view to take back from before the caret.
    // Nothing otherwise (a sign typed on purpose has its key released first).
    std::optional<std::string_view> takeBackModifierSign();

    // The Font menu from the system's font names, sorted without regard to
    // case.
    static FontMenuLayout fontMenu(std::vector<std::string> names);
    // The "&Size" menu's sizes, in points.
    static const std::array<int, 6>& sizeChoices();

    // The stored font ("EditFontName"), empty for the box's own font.
    const std::string& storedFontName() const { return settings_.editFontName; }
    // The stored size ("EditFontSize"), nothing when it is empty or no
    // number.
    std::optional<double> storedFontSize() const;
    // A font or size was chosen: what the box then reports is stored.
    void fontTaken(std::string_view reportedName);
    void sizeTaken(double reportedPoints);
    // A size as stored: up to two decimals, without trailing zeros ("8.25").
    static std::string sizeText(double points);

    // "&Edit" menu: "Cut" and "&Copy" need a selection, "&Paste" is always
    // there.
    struct EditMenuState {
        bool cut = false;
        bool copy = false;
        bool paste = true;
    };
    static EditMenuState editMenu(bool textSelected);
    // "Cut": clears the clipboard, puts the selection on it and deletes the
    // selection. "&Copy": the same without deleting. "&Paste": replaces the
    // selection with the clipboard's text. Cut and Copy without a selection
    // do nothing (their items are disabled then).
    static void cut(EditorTextBox& box, TextClipboard& clipboard);
    static void copy(const EditorTextBox& box, TextClipboard& clipboard);
    static void paste(EditorTextBox& box, const TextClipboard& clipboard);

    static constexpr std::size_t kFontsPerMenu = 27;

  private:
    EventRecord& editBuffer_;
    Settings& settings_;
    std::string text_;
    bool changed_;
    std::optional<NamedKey> heldModifier_;  // Ctrl or Alt whose sign was inserted
};

}  // namespace zelvaret
