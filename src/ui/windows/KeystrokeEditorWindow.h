#pragma once

#include <QDialog>
#include <QStringList>

#include "core/AppState.h"
#include "ui/presenters/KeystrokeEditorPresenter.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

namespace zelvaret {

// The keystroke editor: an enlarged, resizable editing window for
// the keystroke text of the record being edited (field 4 of the edit buffer).
// With Translate on, the keys of the translation table insert their keystroke
// names instead of acting. The rules are the KeystrokeEditorPresenter's; the
// font, size and translate flag are kept in the settings.
//
// Shown modally (exec()) over the record editor given as the parent; made
// afresh for each opening. Save and Exit write field 4; Exit also closes
// (accept); the close box leaves field 4 as at the last Save (reject).
class KeystrokeEditorWindow : public QDialog {
    Q_OBJECT
  public:
    explicit KeystrokeEditorWindow(AppState& state, QWidget* parent = nullptr);
    // The font names the Font menu is built from (tests give their own).
    KeystrokeEditorWindow(AppState& state, const QStringList& fontNames, QWidget* parent);

    QPlainTextEdit* keystrokesBox() const { return keystrokesBox_; }
    QMenuBar* menus() const { return menuBar_; }
    QAction* saveAction() const { return save_; }
    QAction* restoreAction() const { return restore_; }
    QAction* exitAction() const { return exit_; }
    QAction* cutAction() const { return cut_; }
    QAction* copyAction() const { return copy_; }
    QAction* pasteAction() const { return paste_; }
    QAction* translateOnAction() const { return translateOn_; }
    QAction* translateOffAction() const { return translateOff_; }
    QMenu* fontMenu() const { return fontMenu_; }
    QMenu* sizeMenu() const { return sizeMenu_; }

    // The screen fonts the system offers.
    static QStringList systemFontNames();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMenus(const QStringList& fontNames);
    void buildFileMenu();
    void buildEditMenu();
    void buildOptionsMenu(const QStringList& fontNames);
    void addFontItems(QMenu* menu, const std::vector<std::string>& names);
    void applyStoredFont();
    void placeOverParent();
    void textChanged();
    void updateEditCommands();
    void chooseFont(const QString& family);
    void chooseSize(int points);
    bool translateKey(QKeyEvent& event);
    void takeBackModifierSign();

    KeystrokeEditorPresenter presenter_;
    QMenuBar* menuBar_ = nullptr;
    QPlainTextEdit* keystrokesBox_ = nullptr;
    QAction* save_ = nullptr;
    QAction* restore_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QAction* translateOn_ = nullptr;
    QAction* translateOff_ = nullptr;
    QMenu* fontMenu_ = nullptr;
    QMenu* sizeMenu_ = nullptr;
    int signCaret_ = -1;  // the caret after the last "^" or "%" inserted
};

}  // namespace zelvaret
