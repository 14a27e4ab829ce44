/*
 * Works the keystroke editor window through simulated keys, shortcuts and menu actions, and checks
 * the text box, field 4 of the edit buffer and the settings. The fixture seeds the buffer and the
 * Translate flag and then builds a window on them. With Translate on, a special key is written as
 * a sign or a name such as {F5}; with it off, the key edits as usual. The buffer changes on Save
 * or Exit, while font choices go straight to the settings, where the next window finds them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextCursor>
#include <cctype>
#include <functional>

#include "WindowsFixture.h"
#include "core/AppState.h"
#include "ui/windows/KeystrokeEditorWindow.h"

namespace zelvaret::testing {
namespace {

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The font items of a menu and of its "More" submenus, in menu order.
QStringList fontItems(const QMenu* menu) {
    QStringList names;
    for (const QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        if (item->menu() != nullptr) {
            names << fontItems(item->menu());
        } else {
            // In menu text a double ampersand stands for a literal one; undoing that makes the
            // names comparable with the font list. text() returns a copy, so the menu item itself
            // stays as it is.
            names << item->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
    }
    return names;
}

// Searches depth first and returns the first item with this text, or null. An item that opens a
// submenu is entered and never matched itself. The name must be in menu form, with ampersands
// doubled.
QAction* itemNamed(const QMenu* menu, const QString& name) {
    for (QAction* item : menu->actions()) {
        if (item->menu() != nullptr) {
            if (QAction* inner = itemNamed(item->menu(), name)) return inner;
        } else if (item->text() == name) {
            return item;
        }
    }
    return nullptr;
}

class KeystrokeEditorWindowTest : public ::testing::Test {
  protected:
    // A window over field 4, shown and active, the caret at the end.
    std::unique_ptr<KeystrokeEditorWindow> open(const std::string& keystrokes, bool translate) {
        state.editBuffer[field::Keystrokes] = keystrokes;
        // The flag is -1 for on and 0 for off, the values the Translate menu test expects back.
        // Buffer and flag must both be set before the window is built.
        state.settings.keyTranslate = translate ? -1 : 0;
        auto window = std::make_unique<KeystrokeEditorWindow>(state);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->keystrokesBox()->setFocus();
        window->keystrokesBox()->moveCursor(QTextCursor::End);
        return window;
    }

    AppState state;
};

// One key-down (with its release) on the text box.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};

// Through the window system's input path, as a keyboard delivers it: a
// modifier key comes as its own key-down, once.
void press(QWidget* box, const Stroke& stroke) {
    // The event goes to the window, and Qt passes it to the widget with the focus, so the box must
    // have the focus. The window must have been shown, as there is no window handle before.
    QWindow* window = box->window()->windowHandle();
    QTest::simulateEvent(window, true, stroke.key, stroke.modifiers, stroke.text, false);
    QTest::simulateEvent(window, false, stroke.key, stroke.modifiers, stroke.text, false);
}

TEST_F(KeystrokeEditorWindowTest, TranslateOnInsertsKeyNamesAndTypesEveryOtherKey) {
    struct Row {
        const char* what;
        std::vector<Stroke> strokes;
        QString expected;  // the box's text after the strokes, from "ab"
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // A modifier counts as a key of its own: Shift adds +, and the A after it is typed as it is,
    // giving ab+A. Backtab adds {TAB} alone since its Shift has already given the +. AltGr must
    // add no sign, so the @ and the € arrive bare. Keys that have a name insert it instead of
    // acting: Delete after Home leaves ab untouched and gives ab{HOME}{DEL}.
    const std::vector<Row> rows = {
        {"Shift, then A", {{Qt::Key_Shift, shift}, {Qt::Key_A, shift, "A"}}, "ab+A"},
        {"Enter: no line break", {{Qt::Key_Return, {}, "\r"}}, "ab~"},
        {"keypad Enter", {{Qt::Key_Enter, keypad, "\r"}}, "ab~"},
        {"Backspace deletes nothing", {{Qt::Key_Backspace, {}, "\b"}}, "ab{BS}"},
        {"Delete deletes nothing", {{Qt::Key_Home}, {Qt::Key_Delete, {}, "\x7f"}}, "ab{HOME}{DEL}"},
        {"Tab and Shift+Tab",
         {{Qt::Key_Tab, {}, "\t"}, {Qt::Key_Shift, shift}, {Qt::Key_Backtab, shift}},
         "ab{TAB}+{TAB}"},
        {"the caret keys do not move the caret",
         {{Qt::Key_Left}, {Qt::Key_Up}, {Qt::Key_X, {}, "x"}},
         "ab{LEFT}{UP}x"},
        {"paging keys",
         {{Qt::Key_PageUp}, {Qt::Key_PageDown}, {Qt::Key_End}},
         "ab{PGUP}{PGDN}{END}"},
        {"Insert, Esc, Caps Lock",
         {{Qt::Key_Insert}, {Qt::Key_Escape, {}, "\x1b"}, {Qt::Key_CapsLock}},
         "ab{INSERT}{ESC}{CAPSLOCK}"},
        {"Ctrl and Alt",
         {{Qt::Key_Control, Qt::ControlModifier}, {Qt::Key_Alt, Qt::AltModifier}},
         "ab^%"},
        {"function keys", {{Qt::Key_F1}, {Qt::Key_F5}, {Qt::Key_F12}}, "ab{F1}{F5}{F12}"},
        {"keypad arrow with Num Lock off", {{Qt::Key_Down, keypad}}, "ab{DOWN}"},
        {"keypad digit with Num Lock on", {{Qt::Key_5, keypad, "5"}}, "ab5"},
        {"letters and digits", {{Qt::Key_Z, {}, "z"}, {Qt::Key_9, {}, "9"}}, "abz9"},
        {"a German umlaut", {{Qt::Key_Adiaeresis, {}, QStringLiteral("ä")}}, "abä"},
        {"AltGr+Q and AltGr+E on a German layout",
         {{Qt::Key_AltGr},
          {Qt::Key_At, Qt::GroupSwitchModifier, "@"},
          {Qt::Key_AltGr},
          {static_cast<Qt::Key>(0x20AC), Qt::GroupSwitchModifier, QStringLiteral("€")}},
         QStringLiteral("ab@€")},
        {"keys outside the table type as usual",
         {{Qt::Key_F13},
          {Qt::Key_NumLock},
          {Qt::Key_Pause},
          {Qt::Key_Clear, keypad},
          {Qt::Key_Meta}},
         "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto window = open("ab", true);
        for (const Stroke& stroke : row.strokes) press(window->keystrokesBox(), stroke);
        EXPECT_EQ(window->keystrokesBox()->toPlainText(), row.expected);
        // Left to Qt, Escape would close a dialog and Tab could move the focus away; these two
        // checks catch either.
        EXPECT_TRUE(window->isVisible()) << "no key closes the window";
        EXPECT_TRUE(window->keystrokesBox()->hasFocus());
    }
}

TEST_F(KeystrokeEditorWindowTest, TheWindowsShortcutsLeaveNoModifierSignBehind) {
    {
        auto window = open("ab", true);
        // keyClick with a modifier sends the Ctrl key-down first and the S while it is held,
        // unlike press(), which releases the key at once. The ^ belonging to that Ctrl must be
        // gone before Save writes the buffer, so both buffer and box still read ab.
        QTest::keyClick(window->keystrokesBox(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(state.editBuffer[field::Keystrokes], "ab");
        EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("ab"));

        // A sign typed on purpose (its key released) stays, also when a menu
        // command or a shortcut follows.
        press(window->keystrokesBox(), {Qt::Key_Control, Qt::ControlModifier});
        window->saveAction()->trigger();
        EXPECT_EQ(state.editBuffer[field::Keystrokes], "ab^");
        // The box holds ab^ and Alt alone adds %. The Ctrl of the following Ctrl+E leaves nothing,
        // so Exit stores ab^% and closes the window.
        press(window->keystrokesBox(), {Qt::Key_Alt, Qt::AltModifier});
        QTest::keyClick(window->keystrokesBox(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(state.editBuffer[field::Keystrokes], "ab^%");
        EXPECT_FALSE(window->isVisible());
    }
    // Alt+O opens the Options menu: the "%" of its Alt goes.
    auto window = open("ab", true);
    QTest::keyClick(window->keystrokesBox(), Qt::Key_O, Qt::AltModifier);
    EXPECT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("ab"));
    // An open popup menu grabs keyboard and mouse, so it is closed before the test ends.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

TEST_F(KeystrokeEditorWindowTest, ATranslatedKeyReplacesTheSelection) {
    auto window = open("%FO,file~,", true);
    QTextCursor cursor = window->keystrokesBox()->textCursor();
    // Positions 4 to 8 cover the word file, behind the four characters at 0 to 3; {F2} takes its
    // place and the rest stays.
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    window->keystrokesBox()->setTextCursor(cursor);
    QTest::keyClick(window->keystrokesBox(), Qt::Key_F2);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("%FO,{F2}~,"));
}

TEST_F(KeystrokeEditorWindowTest, TranslateOffLetsTheKeysEdit) {
    auto window = open("ab", false);
    // Step by step: Backspace leaves a, Return adds a line break, Left puts the caret between the
    // two, and x goes in there, giving ax and then the break.
    QTest::keyClick(window->keystrokesBox(), Qt::Key_Backspace);
    QTest::keyClick(window->keystrokesBox(), Qt::Key_Return);
    QTest::keyClick(window->keystrokesBox(), Qt::Key_Left);
    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("x"));
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("ax\n"));
    QTest::keyClick(window->keystrokesBox(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Escape does not close the window";
}

TEST_F(KeystrokeEditorWindowTest, TheTranslateMenuShowsAndSetsTheFlag) {
    auto window = open("", false);
    EXPECT_TRUE(window->translateOffAction()->isChecked());
    EXPECT_FALSE(window->translateOnAction()->isChecked());
    window->translateOnAction()->trigger();
    EXPECT_EQ(state.settings.keyTranslate, -1);
    EXPECT_TRUE(window->translateOnAction()->isChecked());
    EXPECT_FALSE(window->translateOffAction()->isChecked());
    // Shows that the menu acts on the window already open: Return now gives ~ where with Translate
    // off it would have broken the line.
    QTest::keyClick(window->keystrokesBox(), Qt::Key_Return);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("~"));
    window->translateOffAction()->trigger();
    EXPECT_EQ(state.settings.keyTranslate, 0);
    EXPECT_FALSE(window->translateOnAction()->isChecked());
    window.reset();
    EXPECT_TRUE(open("", true)->translateOnAction()->isChecked());
}

TEST_F(KeystrokeEditorWindowTest, SaveRestoreAndExitWriteFieldFourAsTheyShould) {
    auto window = open("", false);
    EXPECT_FALSE(window->saveAction()->isEnabled());
    EXPECT_FALSE(window->restoreAction()->isEnabled());
    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("abc,"));
    EXPECT_TRUE(window->saveAction()->isEnabled());
    EXPECT_TRUE(window->restoreAction()->isEnabled());
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "");

    QTest::keyClick(window->keystrokesBox(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "abc,");
    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("def,"));
    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("ghi,"));
    // Restore returns to the text of the last Save, not one step back, so both pieces typed since
    // then go. The caret must then stand at the end, since the next text is expected to follow the
    // restored one.
    QTest::keyClick(window->keystrokesBox(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("abc,"));

    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("xyz,"));
    // Exit stores the text and accepts without a Save before it; the window's close box does
    // neither.
    QTest::keyClick(window->keystrokesBox(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "abc,xyz,");
}

TEST_F(KeystrokeEditorWindowTest, TextSetFromOutsideCountsLikeTypedText) {
    // A screen reader sets the text through the accessibility interface.
    auto window = open("", false);
    window->keystrokesBox()->setPlainText(QStringLiteral("%FS,"));
    EXPECT_TRUE(window->saveAction()->isEnabled());
    window->saveAction()->trigger();
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "%FS,");
}

TEST_F(KeystrokeEditorWindowTest, OpensBelowAndLeftOfTheEditorItIsOpenedOver) {
    QWidget editor;
    editor.setGeometry(100, 60, 300, 200);
    editor.show();
    KeystrokeEditorWindow window(state, &editor);
    // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips: 250 / 15 rounds to 17 and
    // 1250 / 15 to 83. The window is never shown; its position comes from the constructor.
    EXPECT_EQ(window.pos(), editor.frameGeometry().topLeft() + QPoint(-17, 83))
        << "250 twips left, 1250 twips down";

    // Kept on the screen when the editor is near its edge.
    const QRect screen = editor.screen()->availableGeometry();
    // With the editor 100 pixels from the corner, an offset of 83 down would leave about 17 pixels
    // for the new window, so it has to be moved back onto the screen.
    editor.move(screen.right() - 100, screen.bottom() - 100);
    KeystrokeEditorWindow nearTheEdge(state, &editor);
    EXPECT_TRUE(screen.contains(QRect(nearTheEdge.pos(), nearTheEdge.size())));
}

TEST_F(KeystrokeEditorWindowTest, TheCloseBoxKeepsFieldFourAsAtTheLastSave) {
    auto window = open("keep,", false);
    EXPECT_TRUE(window->saveAction()->isEnabled()) << "filled from a non-empty field 4";
    // Typing alone does not write field 4, so closing with Rejected drops this addition.
    QTest::keyClicks(window->keystrokesBox(), QStringLiteral("more,"));
    window->close();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "keep,");
}

TEST_F(KeystrokeEditorWindowTest, TheClipboardCommandsGoThroughTheSystemClipboard) {
    auto window = open("%FO,file~,", false);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("old"));
    EXPECT_FALSE(window->cutAction()->isEnabled());
    EXPECT_FALSE(window->copyAction()->isEnabled());
    EXPECT_TRUE(window->pasteAction()->isEnabled());

    QTextCursor cursor = window->keystrokesBox()->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    window->keystrokesBox()->setTextCursor(cursor);
    EXPECT_TRUE(window->cutAction()->isEnabled());
    EXPECT_TRUE(window->copyAction()->isEnabled());

    QTest::keyClick(window->keystrokesBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("file"));
    QTest::keyClick(window->keystrokesBox(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(), QStringLiteral("%FO,~,"));
    EXPECT_FALSE(window->cutAction()->isEnabled()) << "nothing selected any more";

    // After the cut the caret is at position 4, where the word file stood, and so the path lands
    // there.
    clipboard->setText(QStringLiteral("c:\\files\\myfile.dat"));
    QTest::keyClick(window->keystrokesBox(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->keystrokesBox()->toPlainText(),
              QStringLiteral("%FO,c:\\files\\myfile.dat~,"));

    // The menu commands do the same; a copy of two lines keeps its line break.
    window->keystrokesBox()->selectAll();
    window->keystrokesBox()->textCursor().insertText(QStringLiteral("one\ntwo"));
    window->keystrokesBox()->selectAll();
    window->copyAction()->trigger();
    // QTextCursor::selectedText() separates lines with U+2029; the clipboard must get an ordinary
    // line break instead.
    EXPECT_EQ(clipboard->text(), QStringLiteral("one\ntwo"));
}

TEST_F(KeystrokeEditorWindowTest, TheFontMenuHoldsEverySystemFontSorted) {
    auto window = open("", false);
    const QStringList expected = KeystrokeEditorWindow::systemFontNames();
    ASSERT_FALSE(expected.isEmpty());
    const QStringList shown = fontItems(window->fontMenu());
    // Sets ignore order and repeats, so this finds missing and foreign names; the size check at
    // the end finds a name listed twice.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()),
              QSet<QString>(expected.begin(), expected.end()));
    const auto lower = [](const QString& name) {
        std::string bytes = name.toStdString();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which the bytes of non-ASCII names can be where char is signed.
        for (char& c : bytes) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return bytes;
    };
    // Each neighbouring pair is compared, also where the list passes from a menu into its More
    // submenu. Names equal but for case may come in either order.
    for (qsizetype i = 1; i < shown.size(); ++i) {
        EXPECT_LE(lower(shown[i - 1]), lower(shown[i])) << shown[i - 1].toStdString();
    }
    EXPECT_EQ(shown.size(), expected.size());
}

TEST_F(KeystrokeEditorWindowTest, SixtyFontsMakeTwoLevelsOfMore) {
    QStringList names;
    // The names go in from Face 60 down to Face 01, so the order found in the menu is the window's
    // own sorting. The padding to two digits makes text order and number order agree.
    for (int i = 60; i >= 1; --i)
        names << QStringLiteral("Face %1").arg(i, 2, 10, QLatin1Char('0'));
    KeystrokeEditorWindow window(state, names, nullptr);
    const QMenu* font = window.fontMenu();
    QList<QAction*> items = font->actions();
    ASSERT_EQ(items.size(), 29);  // 27 names, a separator, "More"
    EXPECT_EQ(items[0]->text(), QStringLiteral("Face 01"));
    EXPECT_TRUE(items[27]->isSeparator());
    ASSERT_NE(items[28]->menu(), nullptr);
    EXPECT_EQ(items[28]->text(), QStringLiteral("More"));
    const QList<QAction*> more = items[28]->menu()->actions();
    // Again 27 names, Face 28 to Face 54, then a separator and More. That leaves 60 - 54 = 6 names
    // for the last menu, which needs no further level.
    ASSERT_EQ(more.size(), 29);
    EXPECT_EQ(more[0]->text(), QStringLiteral("Face 28"));
    ASSERT_NE(more[28]->menu(), nullptr);
    const QList<QAction*> moreMore = more[28]->menu()->actions();
    ASSERT_EQ(moreMore.size(), 6);
    EXPECT_EQ(moreMore[5]->text(), QStringLiteral("Face 60"));
}

TEST_F(KeystrokeEditorWindowTest, TheChosenFontAndSizeAreStoredAndComeBackNextTime) {
    auto window = open("abc", false);
    const QStringList families = KeystrokeEditorWindow::systemFontNames();
    const QString wanted = families.contains(QStringLiteral("DejaVu Serif"))
                               ? QStringLiteral("DejaVu Serif")
                               : families.last();
    QAction* fontItem = itemNamed(window->fontMenu(), QString(wanted).replace("&", "&&"));
    ASSERT_NE(fontItem, nullptr);
    fontItem->trigger();
    // QFont holds the font asked for, QFontInfo the one in use; the settings are expected to hold
    // the latter.
    const QString taken = QFontInfo(window->keystrokesBox()->font()).family();
    EXPECT_EQ(text(state.settings.editFontName), taken);
    EXPECT_EQ(taken, wanted);

    QAction* sizeItem = itemNamed(window->sizeMenu(), QStringLiteral("8"));
    ASSERT_NE(sizeItem, nullptr);
    sizeItem->trigger();
    const double points = QFontInfo(window->keystrokesBox()->font()).pointSizeF();
    EXPECT_EQ(state.settings.editFontSize, KeystrokeEditorPresenter::sizeText(points));
    EXPECT_NEAR(std::stod(state.settings.editFontSize), 8, 0.5);
    EXPECT_EQ(state.editBuffer[field::Keystrokes], "abc") << "a font is no edit";
    // Destroyed first, so the next window has just the settings to take its font from.
    window.reset();

    auto next = open("", false);
    const QFontInfo reopened(next->keystrokesBox()->font());
    EXPECT_EQ(reopened.family(), wanted);
    EXPECT_NEAR(reopened.pointSizeF(), points, 0.01);
}

TEST_F(KeystrokeEditorWindowTest, WithoutAStoredFontTheBoxUsesItsOwnBoldFont) {
    auto window = open("", false);
    const QFont font = window->keystrokesBox()->font();
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75);
    EXPECT_EQ(state.settings.editFontName, "");
    EXPECT_EQ(state.settings.editFontSize, "");
    // A new size is no change of the text.
    itemNamed(window->sizeMenu(), QStringLiteral("14"))->trigger();
    EXPECT_FALSE(window->saveAction()->isEnabled());
}

TEST_F(KeystrokeEditorWindowTest, CaptionMenusAndNamesForScreenReaders) {
    auto window = open("", false);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KEYSTROKE EDITOR"));
    EXPECT_FALSE(window->keystrokesBox()->accessibleName().isEmpty());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) << "resizable";
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
    QStringList menus;
    // The ampersand marks the letter that opens a menu with Alt; the Alt+O used in the shortcut
    // test depends on &Options.
    for (const QAction* menu : window->menus()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Options"}));
    const auto shortcut = [](const QAction* item) { return item->shortcut().toString(); };
    EXPECT_EQ(window->saveAction()->text(), QStringLiteral("&Save"));
    EXPECT_EQ(shortcut(window->saveAction()), QStringLiteral("Ctrl+S"));
    EXPECT_EQ(window->restoreAction()->text(), QStringLiteral("&Restore"));
    EXPECT_EQ(shortcut(window->restoreAction()), QStringLiteral("Ctrl+R"));
    EXPECT_EQ(window->exitAction()->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(shortcut(window->exitAction()), QStringLiteral("Ctrl+E"));
    EXPECT_EQ(window->cutAction()->text(), QStringLiteral("Cut"));
    EXPECT_EQ(window->copyAction()->text(), QStringLiteral("&Copy"));
    EXPECT_EQ(window->pasteAction()->text(), QStringLiteral("&Paste"));
    QStringList sizes;
    for (const QAction* item : window->sizeMenu()->actions()) sizes << item->text();
    EXPECT_EQ(sizes, (QStringList{"8", "10", "12", "14", "18", "24"}));

    // Resizing keeps the box in the client area with a 2-pixel margin.
    window->resize(700, 400);
    QApplication::processEvents();
    const QRect box = window->keystrokesBox()->geometry();
    EXPECT_EQ(box.left(), 2);
    // QRect::right() is the last column inside the box, one less than left plus width. At 700
    // pixels wide the box must end at column 697: 700 - 697 - 1 = 2.
    EXPECT_EQ(window->width() - box.right() - 1, 2);
    EXPECT_EQ(window->height() - box.bottom() - 1, 2);
}

}  // namespace
}  // namespace zelvaret::testing
