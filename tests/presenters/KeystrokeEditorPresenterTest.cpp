/*
 * Exercises the keystroke editor without a window: key events go in as plain values, and the tests
 * check what text would be inserted, stored or put on the clipboard. The presenter works on an
 * event record and a settings object that it holds by reference, so its effects are read straight
 * from those two. Typing stays inside the presenter until Save or Exit copies it into the
 * keystrokes field, while font, size and the Translate flag go to the settings at once. Clipboard
 * and menu rules are static functions tried on small fakes, and the reference table and example
 * text are checked as constant data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "ui/presenters/KeycodeExamples.h"
#include "ui/presenters/KeystrokeEditorPresenter.h"
#include "ui/presenters/KeystrokeReference.h"

namespace zelvaret {
namespace {

// The parameter order differs from the member order, so that most rows can leave out text and
// modifiers.
EditorKey key(NamedKey named, std::string text = {}, EditorModifiers modifiers = {}) {
    return {named, modifiers, std::move(text)};
}
// A key without a name is one that the presenter knows by its text alone; the table below expects
// no translation for such keys.
EditorKey typed(std::string text, EditorModifiers modifiers = {}) {
    return {std::nullopt, modifiers, std::move(text)};
}

class KeystrokeEditorPresenterTest : public ::testing::Test {
  protected:
    // Value-initialized, so the fields start empty and a test can tell whether an untouched field
    // was written.
    EventRecord editBuffer{};
    Settings settings;
};

// --- Translation ----------------------------------------------------------------

TEST_F(KeystrokeEditorPresenterTest, TranslateOnGivesTheKeystrokeNameOfEveryKeyOfTheTable) {
    settings.keyTranslate = -1;
    KeystrokeEditorPresenter editor(editBuffer, settings);
    const EditorModifiers shift{.shift = true};
    const EditorModifiers control{.control = true};
    const EditorModifiers keypad{.keypad = true};
    // A modifier is translated on its own key-down, so the key that follows must not repeat it:
    // Shift then F5 gives "+" and then "{F5}", together "+{F5}". Rows with nullopt are keys that
    // must keep their normal effect, including AltGr characters, which must not be taken for Ctrl
    // or Alt combinations.
    struct Row {
        const char* what;
        EditorKey key;
        std::optional<std::string_view> inserted;  // nothing: the key types or acts as usual
    };
    const Row rows[] = {
        {"Backspace", key(NamedKey::Backspace, "\b"), "{BS}"},
        {"Tab", key(NamedKey::Tab, "\t"), "{TAB}"},
        {"Shift+Tab", key(NamedKey::Tab, {}, shift), "{TAB}"},
        {"Enter", key(NamedKey::Enter, "\r"), "~"},
        {"keypad Enter", key(NamedKey::Enter, "\r", keypad), "~"},
        {"Shift", key(NamedKey::Shift, {}, shift), "+"},
        {"Ctrl", key(NamedKey::Control, {}, control), "^"},
        {"Alt", key(NamedKey::Alt, {}, {.alt = true}), "%"},
        {"Caps Lock", key(NamedKey::CapsLock), "{CAPSLOCK}"},
        {"Esc", key(NamedKey::Escape, "\x1b"), "{ESC}"},
        {"Page Up", key(NamedKey::PageUp), "{PGUP}"},
        {"Page Down", key(NamedKey::PageDown), "{PGDN}"},
        {"End", key(NamedKey::End), "{END}"},
        {"Home", key(NamedKey::Home), "{HOME}"},
        {"Left", key(NamedKey::Left), "{LEFT}"},
        {"Up", key(NamedKey::Up), "{UP}"},
        {"Right", key(NamedKey::Right), "{RIGHT}"},
        {"Down", key(NamedKey::Down), "{DOWN}"},
        {"keypad Down (Num Lock off)", key(NamedKey::Down, {}, keypad), "{DOWN}"},
        {"Insert", key(NamedKey::Insert), "{INSERT}"},
        {"Delete", key(NamedKey::Delete, "\x7f"), "{DEL}"},
        {"keypad Delete (Num Lock off)", key(NamedKey::Delete, {}, keypad), "{DEL}"},
        {"F1", key(NamedKey::F1), "{F1}"},
        {"F5", key(NamedKey::F5), "{F5}"},
        {"Shift+F5: the Shift came with its own key-down", key(NamedKey::F5, {}, shift), "{F5}"},
        {"Ctrl+F10", key(NamedKey::F10, {}, control), "{F10}"},
        {"F12", key(NamedKey::F12), "{F12}"},
        {"a letter", typed("a"), std::nullopt},
        {"a capital with Shift held", typed("A", shift), std::nullopt},
        {"a digit", typed("7"), std::nullopt},
        {"a keypad digit (Num Lock on)", typed("5", keypad), std::nullopt},
        {"keypad 5 with Num Lock off", key(NamedKey::Clear, {}, keypad), std::nullopt},
        {"German a umlaut", typed("ä"), std::nullopt},
        {"German sharp s", typed("ß"), std::nullopt},
        {"AltGr itself", typed("", {.altGr = true}), std::nullopt},
        {"AltGr+Q on a German layout", typed("@", {.altGr = true}), std::nullopt},
        {"AltGr+E on a German layout", typed("€", {.altGr = true}), std::nullopt},
        {"a character that is notation, typed as is", typed("+", shift), std::nullopt},
        {"Ctrl+C (the copy command)", typed("\x03", control), std::nullopt},
        {"Num Lock", key(NamedKey::NumLock), std::nullopt},
        {"Scroll Lock", key(NamedKey::ScrollLock), std::nullopt},
        {"Pause", key(NamedKey::Break), std::nullopt},
        {"Print Screen", key(NamedKey::PrintScreen), std::nullopt},
        {"F13", key(NamedKey::F13), std::nullopt},
        {"Meta", typed(""), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(editor.translation(row.key), row.inserted);
    }
}

TEST_F(KeystrokeEditorPresenterTest, TranslateOffLetsEveryKeyActAsUsual) {
    settings.keyTranslate = 0;
    KeystrokeEditorPresenter editor(editBuffer, settings);
    // These keys all have a translation in the table above, so a nullopt here can come only from
    // the flag being off.
    for (NamedKey named : {NamedKey::Enter, NamedKey::Backspace, NamedKey::Shift, NamedKey::Left,
                           NamedKey::F5, NamedKey::Escape}) {
        SCOPED_TRACE(static_cast<int>(named));
        EXPECT_EQ(editor.translation(key(named)), std::nullopt);
    }
}

TEST_F(KeystrokeEditorPresenterTest, TheTranslateFlagIsTheSettingsKey) {
    // -1 is on and 0 off; any other non-zero number written by hand reads as on.
    for (int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        settings.keyTranslate = stored;
        EXPECT_EQ(KeystrokeEditorPresenter(editBuffer, settings).translating(), stored != 0);
    }
    // The loop leaves 1 in the settings, so the next check also shows that switching on writes -1
    // and doesn't just keep a non-zero value.
    KeystrokeEditorPresenter editor(editBuffer, settings);
    editor.setTranslating(true);
    EXPECT_EQ(settings.keyTranslate, -1);
    EXPECT_TRUE(editor.translation(key(NamedKey::Enter)).has_value());
    editor.setTranslating(false);
    EXPECT_EQ(settings.keyTranslate, 0);
    EXPECT_FALSE(editor.translation(key(NamedKey::Enter)).has_value());
}

TEST_F(KeystrokeEditorPresenterTest, TheSignOfACommandShortcutsModifierIsTakenBack) {
    // Ctrl+S with Translate on: the Ctrl key-down inserted "^", then S
    // turned out to be the Save command; that "^" is no keystroke text.
    settings.keyTranslate = -1;
    KeystrokeEditorPresenter editor(editBuffer, settings);
    const EditorKey control = key(NamedKey::Control, {}, {.control = true});
    const EditorKey alt = key(NamedKey::Alt, {}, {.alt = true});
    struct Row {
        const char* what;
        std::vector<std::pair<bool, EditorKey>> keys;  // key-down (true) or key-up
        std::optional<std::string_view> takenBack;
    };
    // A sign can be taken back only while its modifier is the latest key pressed and still held.
    // Releasing that modifier or pressing another key gives it up, but releasing a different
    // modifier doesn't: Alt down, Ctrl up still returns "%".
    const std::vector<Row> rows = {
        {"Ctrl held", {{true, control}}, "^"},
        {"Alt held", {{true, alt}}, "%"},
        {"Ctrl pressed and released first", {{true, control}, {false, control}}, std::nullopt},
        {"another key since",
         {{true, control}, {true, typed("\x01", {.control = true})}},
         std::nullopt},
        {"Shift is no command's modifier", {{true, key(NamedKey::Shift)}}, std::nullopt},
        {"the other modifier released", {{true, alt}, {false, control}}, "%"},
    };
    // One editor serves all the rows. The second call in each pass shows that no sign is left over
    // to spoil the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& [down, k] : row.keys) {
            if (down) {
                editor.keyDown(k);
            } else {
                editor.keyUp(k);
            }
        }
        EXPECT_EQ(editor.takeBackModifierSign(), row.takenBack);
        EXPECT_EQ(editor.takeBackModifierSign(), std::nullopt) << "only once";
    }
    EXPECT_EQ(editor.keyDown(control), "^") << "keyDown inserts what translation gives";
    editor.setTranslating(false);
    // Drops the "^" still pending from the key-down above, so that the last check concerns only
    // the key-down made with Translate off.
    editor.takeBackModifierSign();
    EXPECT_EQ(editor.keyDown(control), std::nullopt);
    EXPECT_EQ(editor.takeBackModifierSign(), std::nullopt);
}

// --- Save, Restore, Exit --------------------------------------------------------

TEST_F(KeystrokeEditorPresenterTest, SaveAndRestoreWaitForTheFirstChange) {
    {
        // Lives in its own scope because the second half needs a new presenter: the text is taken
        // from field 4 at construction, and that field is filled only afterwards.
        KeystrokeEditorPresenter editor(editBuffer, settings);
        EXPECT_EQ(editor.text(), "");
        EXPECT_FALSE(editor.saveAndRestoreEnabled());
        editor.textChanged("a");
        EXPECT_TRUE(editor.saveAndRestoreEnabled());
        editor.textChanged("");  // nothing disables them again
        EXPECT_TRUE(editor.saveAndRestoreEnabled());
    }
    // Filling the box with a non-empty field 4 is a change already.
    editBuffer[field::Keystrokes] = "%FO,";
    KeystrokeEditorPresenter editor(editBuffer, settings);
    EXPECT_EQ(editor.text(), "%FO,");
    EXPECT_TRUE(editor.saveAndRestoreEnabled());
}

TEST_F(KeystrokeEditorPresenterTest, OnlySaveAndExitWriteFieldFourAndRestoreGoesBackToTheLastSave) {
    editBuffer[field::Keystrokes] = "abc,";
    KeystrokeEditorPresenter editor(editBuffer, settings);
    editor.textChanged("abc,d");
    editor.textChanged("abc,de");
    EXPECT_EQ(editBuffer[field::Keystrokes], "abc,") << "typing leaves field 4 alone";
    // Restore has a fallback point from the start, namely the text found in the record when the
    // editor was opened.
    EXPECT_EQ(editor.restore(), "abc,") << "Restore before any Save: the text at opening";

    editor.textChanged("first,");
    editor.save();
    EXPECT_EQ(editBuffer[field::Keystrokes], "first,");
    editor.textChanged("second,");
    editor.textChanged("third,");
    // Two edits follow the Save, yet one Restore skips both: it returns to the saved text and is
    // no step-by-step undo.
    EXPECT_EQ(editor.restore(), "first,");
    EXPECT_EQ(editBuffer[field::Keystrokes], "first,");

    editor.textChanged("last~,");
    // Exit stores the current text just as Save does, so "last~," reaches the record without a
    // Save call.
    editor.exit();
    EXPECT_EQ(editBuffer[field::Keystrokes], "last~,");
    // Only field 4 of the record is touched.
    for (int f = 0; f < kFieldCount; ++f) {
        if (f != field::Keystrokes) {
            EXPECT_EQ(editBuffer[static_cast<std::size_t>(f)], "") << f;
        }
    }
}

TEST_F(KeystrokeEditorPresenterTest, ClosingWithoutSaveLeavesFieldFourAsAtTheLastSave) {
    editBuffer[field::Keystrokes] = "keep,";
    {
        KeystrokeEditorPresenter editor(editBuffer, settings);
        // The edit is left pending on purpose: destroying the presenter must not write it to the
        // record.
        editor.textChanged("edited,");
    }  // the close box: the presenter goes without Save or Exit
    EXPECT_EQ(editBuffer[field::Keystrokes], "keep,");
}

// --- Font and size --------------------------------------------------------------

std::vector<std::string> fontNames(int count) {
    std::vector<std::string> names;
    // Counts down so that the names arrive in reverse and the menu has to sort them. The zero
    // padding makes text order equal number order; without it "Font 10" would sort before "Font
    // 2".
    for (int i = count; i > 0; --i)
        names.push_back("Font " + std::string(i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

TEST_F(KeystrokeEditorPresenterTest, TheFontMenuTakes27NamesAndTwoLevelsOfMore) {
    // The first two levels take up to 27 names each and the third takes the rest: 60 fonts split
    // into 27, 27 and 6, and 99 into 27, 27 and 45. The third level therefore isn't capped at 27.
    struct Row {
        int fonts;
        std::size_t top, more, moreMore;
    };
    for (const Row& row : {Row{3, 3, 0, 0}, Row{27, 27, 0, 0}, Row{30, 27, 3, 0},
                           Row{54, 27, 27, 0}, Row{60, 27, 27, 6}, Row{99, 27, 27, 45}}) {
        SCOPED_TRACE(row.fonts);
        const FontMenuLayout layout = KeystrokeEditorPresenter::fontMenu(fontNames(row.fonts));
        EXPECT_EQ(layout.top.size(), row.top);
        EXPECT_EQ(layout.more.size(), row.more);
        EXPECT_EQ(layout.moreMore.size(), row.moreMore);
    }
    // With 60 fonts the borders fall after 27 and 54, so checking the first and last names shows
    // that no font is lost or doubled between the levels.
    const FontMenuLayout layout = KeystrokeEditorPresenter::fontMenu(fontNames(60));
    EXPECT_EQ(layout.top.front(), "Font 01");
    EXPECT_EQ(layout.top.back(), "Font 27");
    EXPECT_EQ(layout.more.front(), "Font 28");
    EXPECT_EQ(layout.moreMore.front(), "Font 55");
    EXPECT_EQ(layout.moreMore.back(), "Font 60");
}

TEST_F(KeystrokeEditorPresenterTest, FontNamesAreSortedWithoutRegardToCase) {
    // A plain byte comparison would put the capitals first, giving "Zapf" before "bitstream".
    const FontMenuLayout layout = KeystrokeEditorPresenter::fontMenu(
        {"courier", "Arial", "DejaVu Sans", "bitstream", "Zapf"});
    EXPECT_EQ(layout.top,
              (std::vector<std::string>{"Arial", "bitstream", "courier", "DejaVu Sans", "Zapf"}));
}

TEST_F(KeystrokeEditorPresenterTest, TheFontAndSizeTheBoxReportsAreStored) {
    KeystrokeEditorPresenter editor(editBuffer, settings);
    EXPECT_EQ(editor.storedFontName(), "");
    EXPECT_EQ(editor.storedFontSize(), std::nullopt) << "empty: the box keeps its own font";
    editor.fontTaken("DejaVu Serif");
    // The size stored is the one the box really took, not the one chosen from the menu.
    editor.sizeTaken(8.25);  // size 8 chosen, the font took 11 pixels
    EXPECT_EQ(settings.editFontName, "DejaVu Serif");
    EXPECT_EQ(settings.editFontSize, "8.25");
    EXPECT_EQ(editor.storedFontSize(), 8.25);

    struct Row {
        double points;
        const char* text;
    };
    // Sizes are rounded to two decimals and trailing zeros are dropped: 10.666666 becomes "10.67",
    // while 24.001 rounds to 24.00 and is written as "24".
    for (const Row& row : {Row{10, "10"}, Row{9.75, "9.75"}, Row{10.5, "10.5"},
                           Row{10.666666, "10.67"}, Row{24.001, "24"}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KeystrokeEditorPresenter::sizeText(row.points), row.text);
    }
    // The setting is changed behind the editor's back, which shows that the size is parsed anew on
    // each request. Text that is no number counts as no stored size.
    settings.editFontSize = "big";
    EXPECT_EQ(editor.storedFontSize(), std::nullopt);
    EXPECT_EQ(KeystrokeEditorPresenter::sizeChoices(), (std::array<int, 6>{8, 10, 12, 14, 18, 24}));
}

TEST_F(KeystrokeEditorPresenterTest, FontSizeAndTranslateFlagOutliveTheRun) {
    testing::TempDir dir;
    testing::ScriptedHost host;
    {
        // The first state ends with this block, so the values checked later can only have come
        // through the setup file in the temporary directory.
        AppState state;
        state.appDir = dir.dir();
        KeystrokeEditorPresenter editor(state.editBuffer, state.settings);
        editor.fontTaken("DejaVu Sans Mono");
        editor.sizeTaken(13.5);
        editor.setTranslating(true);
        ASSERT_TRUE(writeSetup(state, host).ok());
    }
    AppState next;
    // Both states must point to the same directory, or the second run would not find what the
    // first one wrote.
    next.appDir = dir.dir();
    ASSERT_TRUE(getSetup(next, host).ok());
    const KeystrokeEditorPresenter editor(next.editBuffer, next.settings);
    EXPECT_EQ(editor.storedFontName(), "DejaVu Sans Mono");
    EXPECT_EQ(editor.storedFontSize(), 13.5);
    EXPECT_TRUE(editor.translating());
}

// --- Clipboard --------------------------------------------------------------------

// A text box: text with a selection [start, end).
class FakeTextBox : public EditorTextBox {
  public:
    std::string text;
    // Must satisfy start <= end <= text.size(), since the length is computed as end - start in an
    // unsigned type. Equal values mean a bare caret.
    std::size_t start = 0, end = 0;
    std::string selectedText() const override { return text.substr(start, end - start); }
    void replaceSelection(std::string_view replacement) override {
        text.replace(start, end - start, replacement);
        // Leaves an empty selection behind the inserted text, as a real box does; the paste check
        // below relies on the caret position this gives after a cut.
        start = end = start + replacement.size();
    }
};

class FakeClipboard : public TextClipboard {
  public:
    // Records only the calls that change the clipboard, in order, so a test can prove both that
    // clear comes before set and that nothing was touched. Reads are not logged.
    std::vector<std::string> calls;
    std::string held;
    void clear() override {
        calls.push_back("clear");
        held.clear();
    }
    void setText(std::string_view text) override {
        calls.push_back("set " + std::string(text));
        held = text;
    }
    std::string text() const override { return held; }
};

TEST_F(KeystrokeEditorPresenterTest, CutAndCopyNeedASelectionPasteIsAlwaysThere) {
    const auto none = KeystrokeEditorPresenter::editMenu(false);
    EXPECT_FALSE(none.cut);
    EXPECT_FALSE(none.copy);
    EXPECT_TRUE(none.paste);
    const auto some = KeystrokeEditorPresenter::editMenu(true);
    EXPECT_TRUE(some.cut);
    EXPECT_TRUE(some.copy);
    EXPECT_TRUE(some.paste);
}

TEST_F(KeystrokeEditorPresenterTest, TheClipboardCommandsFollowTheirRules) {
    FakeTextBox box;
    FakeClipboard clipboard;
    box.text = "%FO,file~,";
    // "%FO," takes positions 0 to 3, so the range from 4 up to but not including 8 covers "file".
    box.start = 4;
    box.end = 8;  // "file"

    KeystrokeEditorPresenter::copy(box, clipboard);
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "set file"}));
    EXPECT_EQ(box.text, "%FO,file~,");

    clipboard.calls.clear();
    // Copy left the selection in place, so Cut works on the same four characters.
    KeystrokeEditorPresenter::cut(box, clipboard);
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"clear", "set file"}));
    EXPECT_EQ(box.text, "%FO,~,");

    // Nothing selected: Cut and Copy leave the clipboard alone.
    clipboard.calls.clear();
    // The cut collapsed the selection to a caret at 4. Without the check for a selection, these
    // calls would clear the clipboard and lose "file".
    KeystrokeEditorPresenter::cut(box, clipboard);
    KeystrokeEditorPresenter::copy(box, clipboard);
    EXPECT_TRUE(clipboard.calls.empty());
    EXPECT_EQ(box.text, "%FO,~,");

    // Paste replaces the selection, or inserts at the caret.
    KeystrokeEditorPresenter::paste(box, clipboard);
    // The caret is still at 4 and the clipboard still holds "file", so pasting rebuilds the text
    // as it was before the cut.
    EXPECT_EQ(box.text, "%FO,file~,");
    box.start = 0;
    box.end = 3;
    clipboard.held = "^O";
    // Replaces the three characters "%FO" with the two of "^O", so the comma moves one place to
    // the left.
    KeystrokeEditorPresenter::paste(box, clipboard);
    EXPECT_EQ(box.text, "^O,file~,");
}

// --- Reference and examples --------------------------------------------------------

TEST(KeystrokeReferenceTest, TheTableNamesEveryKeyWithItsCode) {
    const auto& rows = KeystrokeReference::keyCodes();
    EXPECT_EQ(rows.front().left.key, "Backspace");
    EXPECT_EQ(rows.front().left.code, "{BS}");
    EXPECT_EQ(rows[3].right.code, "{ENTER} or ~");
    EXPECT_EQ(rows.back().right.key, "F-Key");
    EXPECT_EQ(rows.back().right.code, "{F#}");
    // Goes through both halves of each row, so a table with an odd number of keys and a blank last
    // cell would fail here. Codes must start with a brace, which is why Enter lists "{ENTER}"
    // before its short form "~".
    for (const KeyCodeRow& row : rows) {
        for (const KeyCodeEntry& entry : {row.left, row.right}) {
            SCOPED_TRACE(std::string(entry.key));
            EXPECT_FALSE(entry.key.empty());
            EXPECT_EQ(entry.code.front(), '{');
        }
    }
    // The modifiers are kept apart from the key codes because their signs are written without
    // braces.
    const auto& modifiers = KeystrokeReference::modifiers();
    EXPECT_EQ(modifiers[0].code, "+");
    EXPECT_EQ(modifiers[1].code, "^");
    EXPECT_EQ(modifiers[2].code, "%");
}

// Splits at each empty line, that is at CR LF CR LF, and drops the four separator characters. Text
// without a separator comes back as a single element, and a separator at the very end would add an
// empty one.
std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n\r\n", start)) != std::string::npos;
         start = end + 4)
        paragraphs.push_back(text.substr(start, end - start));
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

TEST(KeycodeExamplesTest, ElevenParagraphsWithOneEmptyLineBetweenThem) {
    const std::string text = keycodeExamplesText();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // opening text that doesn't scan the rest.
    EXPECT_EQ(text.rfind("To specify any ASCII character, use the ASCII code surrounded by "
                         "Braces { }.  Ex : To specify 5 on the keypad with numlock OFF, you "
                         "could use {12}.\r\n\r\nEXAMPLE :  Accessing a \"File, save\"",
                         0),
              0u);
    const std::string last =
        "PLEASE . . .  SEND US YOUR OWN KEYSTROKE EXAMPLES (or any tricks / tips you come up "
        "with) SO WE CAN INCLUDE THEM INTO THESE NOTES FOR OTHER USERS.";
    // Stops the test before the subtraction below can wrap around when the text is shorter than
    // its expected ending.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last) << "nothing after the last";
    EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos) << "never two empty lines";
    EXPECT_EQ(text.find('\n' + std::string(1, '\n')), std::string::npos) << "CR LF line ends only";
    // Paragraph 9 holds two empty lines of its own; paragraph 3 one line break.
    const std::vector<std::string> paragraphs = paragraphsOf(text);
    // The split gives 13 parts for 11 paragraphs because the two empty lines inside the ninth cut
    // it into three, found at indexes 8, 9 and 10.
    ASSERT_EQ(paragraphs.size(), 13u);
    EXPECT_EQ(paragraphs[2].substr(0, 8), "DELAYS\r\n");
    EXPECT_EQ(paragraphs[8], "Miscellaneous Examples : ");
    EXPECT_EQ(paragraphs[9], " Cut : (^X) - or (&ET)    Copy : (^C) - or (&EC)");
    EXPECT_EQ(paragraphs[10], " Paste : (^V) - or (&EP)     Print :  (&FP,~,)");
    EXPECT_EQ(paragraphs[5],
              "This assumes \"myfile.dat\" is in the default directory.  You can "
              "add a path to the file like this : &FO,c:\\files\\myfile.dat~~,");
}

}  // namespace
}  // namespace zelvaret
