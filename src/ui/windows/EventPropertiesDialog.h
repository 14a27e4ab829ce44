/*
 * Ties the widgets of a modal dialog to a presenter it owns, with Part as the link between the
 * two. Apart from addFrame(), the add functions take a Part, watch() pairs a widget with one, and
 * two maps hold the pairing in both directions. Events of other objects come in through
 * eventFilter(), with separate handlers for keys, double clicks and focus changes. act() takes the
 * presenter action to run as a member pointer.
 */
#pragma once

#include <QDialog>
#include <QHash>
#include <map>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/presenters/EventPropertiesPresenter.h"
#include "ui/windows/MessageBoxes.h"

// Forward declarations are enough here because the widgets appear only as pointers. Code that
// calls through an accessor, or converts its result to QWidget*, must include that widget's own Qt
// header.
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zelvaret {

// The Event Properties dialog: the program an Event starts, its
// keystrokes, the window it closes first and the program it starts again
// afterwards. Modal; the rules are the EventPropertiesPresenter's, which works
// on AppState::editBuffer and writes the selected row back on OK. The file
// picker is the Host's, the Window List, the keystroke editor, the keystroke
// reference and the help line are the EditorWindows'.
class EventPropertiesDialog : public QDialog {
    Q_OBJECT
  public:
    using Part = EventPropertiesPresenter::Part;

    // The dialog shows no message box of its own; boxes is taken for the
    // editors' common signature.
    EventPropertiesDialog(AppState& state, Host& host, EditorWindows& windows, MessageBoxes& boxes,
                          QWidget* parent = nullptr);
    ~EventPropertiesDialog() override;

    // The accessors are const but hand out mutable widgets: const protects the stored pointer, not
    // what it points to. A caller can therefore change a box's text through a const dialog.
    QLineEdit* descriptionBox() const { return descriptionBox_; }
    QCheckBox* askFirstBox() const { return askFirstBox_; }
    QLabel* programName() const { return programName_; }
    QPushButton* programSetButton() const { return programSet_; }
    QPushButton* programClearButton() const { return programClear_; }
    QComboBox* windowStyleList() const { return windowStyleList_; }
    QLineEdit* commandLineBox() const { return commandLineBox_; }
    QLineEdit* workDirBox() const { return workDirBox_; }
    QPlainTextEdit* keystrokesBox() const { return keystrokesBox_; }
    QLabel* keystrokesCaption() const { return keystrokesCaption_; }
    QComboBox* keyDelayList() const { return keyDelayList_; }
    QLineEdit* titleBox() const { return titleBox_; }
    QPushButton* titleSetButton() const { return titleSet_; }
    QPushButton* titleClearButton() const { return titleClear_; }
    QPlainTextEdit* exitKeystrokesBox() const { return exitKeystrokesBox_; }
    QLabel* exitKeystrokesCaption() const { return exitKeystrokesCaption_; }
    QLabel* reloadName() const { return reloadName_; }
    QPushButton* reloadSetButton() const { return reloadSet_; }
    QPushButton* reloadClearButton() const { return reloadClear_; }
    QComboBox* reloadDelayList() const { return reloadDelayList_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The caption marked while part has the focus, or the part's own widget.
    QWidget* widgetOf(Part part) const;

  protected:
    // Qt's rule for the result: true stops the event before watched sees it, false lets it go on.
    // An event that is merely observed must give false, or the box loses its normal handling.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Without mouse tracking Qt sends moves only while a button is held. A child that accepts the
    // move keeps it from the dialog.
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildTop();
    void buildProgramArea();
    void buildKeystrokesArea();
    void buildKillArea();
    void buildReloadArea();
    void buildButtons();
    void wireBoxes();
    // Hides the static QWidget::setTabOrder(first, second), so inside this class the Qt function
    // must be called with its QWidget:: prefix.
    void setTabOrder();
    void placeInCaptionGap(QComboBox* list, QLabel* caption);
    void fitToTexts();

    // Takes no width, unlike addNameLabel(), whose caller fixes the width and supplies an
    // accessible name in place of a text.
    QLabel* addLabel(const char* text, int left, int top, Part part);
    QLabel* addNameLabel(int left, int top, int width, Part part, const char* accessibleName);
    QPushButton* addButton(const char* text, const char* accessibleName, int left, int top,
                           int width, Part part);
    QComboBox* addList(const char* accessibleName, Part part);
    QLineEdit* addLineBox(const char* name, const char* accessibleName, const QRect& place,
                          QLabel* caption, Part part);
    QPlainTextEdit* addKeystrokesBox(const char* name, const char* accessibleName,
                                     const QRect& place, QLabel* caption, Part part);
    QFrame* addFrame(int left, int top, int width, int height);
    void watch(QWidget* widget, Part part);

    void refresh();
    // Accepts only non-const presenter members without arguments or result; an action that needs
    // an argument has to be called on presenter_ directly.
    void act(void (EventPropertiesPresenter::*action)());
    // The bool lets a key be reported as used up, as doubleClicked() does for the mouse;
    // focusChanged() returns nothing, so it has no such say.
    bool keyPressed(QObject* watched, const QKeyEvent& key);
    bool doubleClicked(QObject* watched);
    void focusChanged(QObject* watched, bool gained);

    EventPropertiesPresenter presenter_;
    // Keyed by QObject* because that is what eventFilter() receives, so a lookup needs no cast.
    // Several widgets may share one Part here, whereas widgets_ has room for a single widget per
    // Part.
    QHash<QObject*, Part> parts_;
    std::map<Part, QWidget*> widgets_;
    // Qt emits textChanged and currentIndexChanged for changes made by code as well as by the
    // user, so filling the widgets can call back into their handlers. This flag is the state that
    // can tell the two cases apart.
    bool refreshing_ = false;

    // These raw pointers own nothing; a widget with a Qt parent is deleted by that parent. They
    // start as null so that a handler running while the dialog is still being built finds null,
    // not garbage, for a widget that comes later.
    QLabel* descriptionCaption_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QCheckBox* askFirstBox_ = nullptr;
    QLabel* programName_ = nullptr;
    QPushButton* programSet_ = nullptr;
    QPushButton* programClear_ = nullptr;
    QLabel* windowStyleCaption_ = nullptr;
    QComboBox* windowStyleList_ = nullptr;
    QLabel* commandLineCaption_ = nullptr;
    QLineEdit* commandLineBox_ = nullptr;
    QLabel* workDirCaption_ = nullptr;
    QLineEdit* workDirBox_ = nullptr;
    QLabel* keystrokesCaption_ = nullptr;
    QPlainTextEdit* keystrokesBox_ = nullptr;
    QLabel* keyDelayCaption_ = nullptr;
    QComboBox* keyDelayList_ = nullptr;
    QFrame* killFrame_ = nullptr;
    QLabel* titleCaption_ = nullptr;
    QLineEdit* titleBox_ = nullptr;
    QPushButton* titleSet_ = nullptr;
    QPushButton* titleClear_ = nullptr;
    QLabel* exitKeystrokesCaption_ = nullptr;
    QPlainTextEdit* exitKeystrokesBox_ = nullptr;
    QFrame* reloadFrame_ = nullptr;
    QLabel* reloadName_ = nullptr;
    QPushButton* reloadSet_ = nullptr;
    QPushButton* reloadClear_ = nullptr;
    QLabel* reloadDelayCaption_ = nullptr;
    QComboBox* reloadDelayList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QFrame* programFrame_ = nullptr;
    QFrame* keystrokesFrame_ = nullptr;
};

}  // namespace zelvaret
