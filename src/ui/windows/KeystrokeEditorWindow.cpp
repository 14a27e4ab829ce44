/*
 * Connects a text box, a menu bar and the clipboard to a KeystrokeEditorPresenter that holds the
 * rules. Key events reach eventFilter before the text box: a key with a translation is inserted as
 * a name by translateKey, and other keys go on as ordinary typing. Edits come back through
 * textChanged, which hands the text to the presenter and refreshes Save and Restore. A modifier
 * pressed for a command may already have inserted its sign, so the File and Edit commands first
 * call takeBackModifierSign, which uses signCaret_ to find it. The menu actions must exist before
 * the box's signals are connected.
 */
#include "ui/windows/KeystrokeEditorWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/windows/EditorKeyEvent.h"
#include "ui/windows/WindowChrome.h"
#include "ui/windows/WindowFrame.h"

namespace zelvaret {

namespace {

// The window's first size; the user may resize it.
constexpr int kClientWidth = 7800;
// Like the width above and the two offsets below, this goes through twips() before use; kMargin
// alone is already in pixels.
constexpr int kClientHeight = 4200;
// Where it opens, from the top-left corner of the editor it is opened over.
constexpr int kOffsetLeft = -250;
constexpr int kOffsetDown = 1250;
// The text box's margin in the client area, in pixels.
constexpr int kMargin = 2;

// The text box as the clipboard commands see it.
class PlainTextBox final : public EditorTextBox {
  public:
    // Keeps only a reference, so the box must outlive this object. The Edit commands make one on
    // the stack for a single call.
    explicit PlainTextBox(QPlainTextEdit& box) : box_(box) {}
    std::string selectedText() const override {
        // The cursor gives line breaks as paragraph separators.
        QString text = box_.textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return toUtf8(text);
    }
    void replaceSelection(std::string_view text) override {
        // textCursor() returns a copy, but inserting through it edits the document itself and the
        // box's own caret moves along. Selected text is replaced; with no selection the text goes
        // in at the caret.
        box_.textCursor().insertText(fromUtf8(text));
    }

  private:
    QPlainTextEdit& box_;
};

class SystemClipboard final : public TextClipboard {
  public:
    void clear() override { QGuiApplication::clipboard()->clear(); }
    void setText(std::string_view text) override {
        QGuiApplication::clipboard()->setText(fromUtf8(text));
    }
    std::string text() const override { return toUtf8(QGuiApplication::clipboard()->text()); }
};

// matches() goes by the platform's standard bindings, so more key combinations than Ctrl+X, C and
// V may count.
bool isClipboardShortcut(const QKeyEvent& event) {
    return event.matches(QKeySequence::Cut) || event.matches(QKeySequence::Copy) ||
           event.matches(QKeySequence::Paste);
}

}  // namespace

QStringList KeystrokeEditorWindow::systemFontNames() {
    QStringList names;
    for (const QString& family : QFontDatabase::families()) {
        // Families the platform marks as private, such as system interface fonts on macOS, are not
        // meant to be chosen by name and stay out of the menu.
        if (!QFontDatabase::isPrivateFamily(family)) names << family;
    }
    return names;
}

KeystrokeEditorWindow::KeystrokeEditorWindow(AppState& state, QWidget* parent)
    : KeystrokeEditorWindow(state, systemFontNames(), parent) {}

KeystrokeEditorWindow::KeystrokeEditorWindow(AppState& state, const QStringList& fontNames,
                                             QWidget* parent)
    : QDialog(parent), presenter_(state.editBuffer, state.settings) {
    setWindowFrame(*this, WindowFrame::ResizableWindow);
    setObjectName(QStringLiteral("keystrokeEditorWindow"));
    setWindowTitle(QStringLiteral("KEYSTROKE EDITOR"));
    setAccessibleName(windowTitle());
    setSizeGripEnabled(true);
    if (parent != nullptr) setWindowIcon(parent->window()->windowIcon());

    keystrokesBox_ = new QPlainTextEdit(this);
    keystrokesBox_->setObjectName(QStringLiteral("keystrokesBox"));
    keystrokesBox_->setAccessibleName(QStringLiteral("Keystrokes"));
    keystrokesBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    keystrokesBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    keystrokesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    keystrokesBox_->setTabChangesFocus(false);
    keystrokesBox_->setFont(sansFont(9.75, true));
    // The filter sees each key before the box does. Without it the box would handle the key itself
    // and no keystroke name could take its place.
    keystrokesBox_->installEventFilter(this);

    menuBar_ = new QMenuBar(this);
    menuBar_->setAccessibleName(QStringLiteral("Menu bar"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar_);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(keystrokesBox_);

    // Creates the actions that textChanged and updateEditCommands dereference, so it must run
    // before either of them can be called.
    buildMenus(fontNames);
    applyStoredFont();
    // Done before textChanged is connected, so filling the box does not reach the presenter as an
    // edit.
    keystrokesBox_->setPlainText(fromUtf8(presenter_.text()));
    keystrokesBox_->moveCursor(QTextCursor::End);
    connect(keystrokesBox_, &QPlainTextEdit::textChanged, this,
            &KeystrokeEditorWindow::textChanged);
    connect(keystrokesBox_, &QPlainTextEdit::selectionChanged, this,
            &KeystrokeEditorWindow::updateEditCommands);
    // The signal only reports later changes, so the starting state of the Edit commands is set
    // here.
    updateEditCommands();

    // The size must be set before placeOverParent, which uses width() and height() to keep the
    // window on the screen.
    resize(twips(kClientWidth), twips(kClientHeight));
    placeOverParent();
    keystrokesBox_->setFocus();
}

void KeystrokeEditorWindow::buildMenus(const QStringList& fontNames) {
    buildFileMenu();
    buildEditMenu();
    buildOptionsMenu(fontNames);
    // Alt+F, Alt+E and Alt+O open the menus: the "%" their Alt inserted goes.
    for (QAction* menu : menuBar_->actions()) {
        connect(menu->menu(), &QMenu::aboutToShow, this,
                &KeystrokeEditorWindow::takeBackModifierSign);
    }
}

void KeystrokeEditorWindow::buildFileMenu() {
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    save_ = file->addAction(QStringLiteral("&Save"));
    save_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save_, &QAction::triggered, this, [this] {
        // Ctrl+S may have put a sign into the text when Ctrl went down. Removing it runs
        // textChanged at once, so the presenter already has the corrected text when save() is
        // called.
        takeBackModifierSign();
        presenter_.save();
    });
    restore_ = file->addAction(QStringLiteral("&Restore"));
    restore_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(restore_, &QAction::triggered, this, [this] {
        takeBackModifierSign();
        // Clearing a box that holds text runs textChanged, so the presenter is told of the empty
        // text before restore() is asked for the text to show.
        keystrokesBox_->clear();
        keystrokesBox_->setPlainText(fromUtf8(presenter_.restore()));
        keystrokesBox_->moveCursor(QTextCursor::End);
    });
    exit_ = file->addAction(QStringLiteral("E&xit"));
    exit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exit_, &QAction::triggered, this, [this] {
        takeBackModifierSign();
        // The presenter finishes first; accept() then ends the dialog with the accepted result.
        presenter_.exit();
        accept();
    });
    const bool enabled = presenter_.saveAndRestoreEnabled();
    save_->setEnabled(enabled);
    restore_->setEnabled(enabled);
}

void KeystrokeEditorWindow::buildEditMenu() {
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    cut_ = edit->addAction(QStringLiteral("Cut"));
    cut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    copy_ = edit->addAction(QStringLiteral("&Copy"));
    copy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    paste_ = edit->addAction(QStringLiteral("&Paste"));
    paste_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // Refreshes the commands again as the menu opens, in addition to the update on each selection
    // change.
    connect(edit, &QMenu::aboutToShow, this, &KeystrokeEditorWindow::updateEditCommands);
    connect(cut_, &QAction::triggered, this, [this] {
        takeBackModifierSign();
        // The two adapters let the presenter work without knowing Qt's widgets or clipboard. They
        // hold no text of their own, so fresh ones for each command are enough.
        PlainTextBox box(*keystrokesBox_);
        SystemClipboard clipboard;
        KeystrokeEditorPresenter::cut(box, clipboard);
    });
    connect(copy_, &QAction::triggered, this, [this] {
        takeBackModifierSign();
        PlainTextBox box(*keystrokesBox_);
        SystemClipboard clipboard;
        KeystrokeEditorPresenter::copy(box, clipboard);
    });
    connect(paste_, &QAction::triggered, this, [this] {
        takeBackModifierSign();
        PlainTextBox box(*keystrokesBox_);
        SystemClipboard clipboard;
        KeystrokeEditorPresenter::paste(box, clipboard);
    });
}

void KeystrokeEditorWindow::buildOptionsMenu(const QStringList& fontNames) {
    QMenu* options = menuBar_->addMenu(QStringLiteral("&Options"));

    QMenu* translate = options->addMenu(QStringLiteral("&Translate"));
    // An action group is exclusive by default, so checking On unchecks Off and the reverse. The
    // menu is its parent and deletes it.
    auto* translateGroup = new QActionGroup(translate);
    translateOn_ = translate->addAction(QStringLiteral("On"));
    translateOff_ = translate->addAction(QStringLiteral("Off"));
    for (QAction* item : {translateOn_, translateOff_}) {
        item->setCheckable(true);
        translateGroup->addAction(item);
    }
    (presenter_.translating() ? translateOn_ : translateOff_)->setChecked(true);
    connect(translateOn_, &QAction::triggered, this, [this] { presenter_.setTranslating(true); });
    connect(translateOff_, &QAction::triggered, this, [this] { presenter_.setTranslating(false); });

    fontMenu_ = options->addMenu(QStringLiteral("&Font"));
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(fontNames.size()));
    for (const QString& name : fontNames) names.push_back(toUtf8(name));
    const FontMenuLayout layout = KeystrokeEditorPresenter::fontMenu(std::move(names));
    addFontItems(fontMenu_, layout.top);
    // The longer lists nest: layout.more hangs under the first names, and layout.moreMore is
    // looked at only when layout.more has entries. An empty list leaves no empty submenu behind.
    if (!layout.more.empty()) {
        fontMenu_->addSeparator();
        QMenu* more = fontMenu_->addMenu(QStringLiteral("More"));
        addFontItems(more, layout.more);
        if (!layout.moreMore.empty()) {
            more->addSeparator();
            addFontItems(more->addMenu(QStringLiteral("More")), layout.moreMore);
        }
    }

    sizeMenu_ = options->addMenu(QStringLiteral("&Size"));
    for (int points : KeystrokeEditorPresenter::sizeChoices()) {
        QAction* item = sizeMenu_->addAction(QString::number(points));
        // points is captured by value because the loop variable is gone when the item is clicked.
        connect(item, &QAction::triggered, this, [this, points] { chooseSize(points); });
    }
}

void KeystrokeEditorWindow::addFontItems(QMenu* menu, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // The label and the font name are kept apart. A family "A&B" gets the label "A&&B", which
        // the menu shows as "A&B", while chooseFont receives the unescaped "A&B".
        const QString family = fromUtf8(name);
        // A name with an ampersand must not become a mnemonic.
        QAction* item =
            menu->addAction(QString(family).replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(item, &QAction::triggered, this, [this, family] { chooseFont(family); });
    }
}

// An empty stored name or a missing size leaves that part of the box's default font as the
// constructor set it. Nothing is reported back to the presenter here.
void KeystrokeEditorWindow::applyStoredFont() {
    QFont font = keystrokesBox_->font();
    if (!presenter_.storedFontName().empty()) font.setFamily(fromUtf8(presenter_.storedFontName()));
    if (const std::optional<double> points = presenter_.storedFontSize())
        font.setPointSizeF(*points);
    keystrokesBox_->setFont(font);
}

void KeystrokeEditorWindow::chooseFont(const QString& family) {
    // Starting from the current font keeps the size and style; only the family changes. chooseSize
    // does the same the other way round.
    QFont font = keystrokesBox_->font();
    font.setFamily(family);
    keystrokesBox_->setFont(font);
    // QFontInfo tells which font was really matched. If the system substitutes another family,
    // that family's name is reported, not the one asked for.
    presenter_.fontTaken(toUtf8(QFontInfo(keystrokesBox_->font()).family()));
}

void KeystrokeEditorWindow::chooseSize(int points) {
    QFont font = keystrokesBox_->font();
    font.setPointSizeF(points);
    keystrokesBox_->setFont(font);
    presenter_.sizeTaken(QFontInfo(keystrokesBox_->font()).pointSizeF());
}

void KeystrokeEditorWindow::placeOverParent() {
    // This is the final position when there is no parent; otherwise the move below replaces it.
    centreOnScreen(*this);
    if (parentWidget() == nullptr) return;
    // Below and a little left of the editor's top-left corner, kept on the
    // screen.
    const QPoint corner = parentWidget()->window()->frameGeometry().topLeft();
    // kOffsetLeft is negative, so adding it moves the window to the left of the corner.
    QPoint place = corner + QPoint(twips(kOffsetLeft), twips(kOffsetDown));
    if (const QScreen* screen = parentWidget()->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a
        // window 520 wide may start at 1400 at most. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow; a window wider than the
        // screen starts at its left edge.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
}

void KeystrokeEditorWindow::textChanged() {
    const std::string text = toUtf8(keystrokesBox_->toPlainText());
    // Layout and font changes report no new text.
    if (text == presenter_.text()) return;
    presenter_.textChanged(text);
    // Asked only after the presenter has the new text, since its answer may depend on it.
    save_->setEnabled(presenter_.saveAndRestoreEnabled());
    restore_->setEnabled(presenter_.saveAndRestoreEnabled());
}

void KeystrokeEditorWindow::updateEditCommands() {
    const auto commands =
        KeystrokeEditorPresenter::editMenu(keystrokesBox_->textCursor().hasSelection());
    cut_->setEnabled(commands.cut);
    copy_->setEnabled(commands.copy);
    paste_->setEnabled(commands.paste);
}

bool KeystrokeEditorWindow::translateKey(QKeyEvent& event) {
    const std::optional<std::string_view> name = presenter_.keyDown(editorKeyFrom(event));
    // No name means the key is not translated; the filter then lets the box handle it.
    if (!name) return false;
    keystrokesBox_->textCursor().insertText(fromUtf8(*name));
    keystrokesBox_->ensureCursorVisible();
    // Recorded after each insertion, whether a sign or another name. With the caret at 4,
    // inserting "%" stores 5, and takeBackModifierSign acts only while the caret is still there.
    signCaret_ = keystrokesBox_->textCursor().position();
    event.accept();
    return true;
}

void KeystrokeEditorWindow::takeBackModifierSign() {
    const std::optional<std::string_view> sign = presenter_.takeBackModifierSign();
    if (!sign) return;
    QTextCursor cursor = keystrokesBox_->textCursor();
    // If the caret has moved or something is selected, the text before it may not be the sign, so
    // nothing is removed.
    if (cursor.hasSelection() || cursor.position() != signCaret_) return;
    // size() counts UTF-8 bytes while the cursor moves by characters; the two agree for one-byte
    // signs such as "^" and "%". The comparison below makes sure that exactly the sign is deleted.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(sign->size()));
    if (cursor.selectedText() == fromUtf8(*sign)) cursor.removeSelectedText();
}

bool KeystrokeEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keystrokesBox_) {
        // Only the three key cases may read through this pointer; for other event types it does
        // not refer to a key event.
        auto* key = static_cast<QKeyEvent*>(event);
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Ctrl+X, C and V belong to the Edit menu's commands, not to
                // the text box's own clipboard handling; a key with a
                // keystroke name must not trigger a shortcut.
                if (isClipboardShortcut(*key)) {
                    // An ignored override, with the event stopped here, leaves the key free to
                    // trigger the menu shortcut. This test comes before the translation test, so
                    // clipboard keys win over a keystroke name.
                    key->ignore();
                    return true;
                }
                if (presenter_.translation(editorKeyFrom(*key))) {
                    // Accepting the override makes Qt deliver the key as a normal KeyPress, which
                    // translateKey then handles.
                    key->accept();
                    return true;
                }
                break;
            case QEvent::KeyPress:
                if (translateKey(*key)) return true;
                break;
            case QEvent::KeyRelease:
                // The presenter is only informed; the release still goes on to the box.
                presenter_.keyUp(editorKeyFrom(*key));
                break;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void KeystrokeEditorWindow::keyPressEvent(QKeyEvent* event) {
    // The window has no Cancel button: Escape does not close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own handler would call reject() here. Escape together with a modifier is still
        // passed on to it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zelvaret
