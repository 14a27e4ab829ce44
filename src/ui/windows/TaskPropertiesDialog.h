#pragma once

#include <QDialog>
#include <map>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/presenters/TaskPropertiesPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zelvaret {

// The Task Properties dialog: what a Task does when it falls due.
// Modal; opened for the selected record when its type is "Task". The rules
// are the TaskPropertiesPresenter's: the widget shows what it says, forwards
// every edit (typed, pasted or set through the accessibility interface), and
// shows only the controls of the chosen function.
class TaskPropertiesDialog : public QDialog {
    Q_OBJECT
  public:
    // The dialog shows no message boxes of its own; the parameter keeps the
    // record editors' constructors alike.
    TaskPropertiesDialog(AppState& state, Host& host, EditorWindows& windows, MessageBoxes& boxes,
                         QWidget* parent = nullptr);

    const TaskPropertiesPresenter& presenter() const { return presenter_; }

    QLabel* descriptionCaption() const { return descriptionCaption_; }
    QLineEdit* descriptionBox() const { return descriptionBox_; }
    QRadioButton* functionButton(TaskFunction function) const;
    QLabel* modeCaption() const { return modeCaption_; }
    QComboBox* modeList() const { return modeList_; }
    QLabel* windowCaption() const { return windowCaption_; }
    QLineEdit* windowBox() const { return windowBox_; }
    QLabel* argumentCaption() const { return argumentCaption_; }
    QLabel* secondsCaption() const { return secondsCaption_; }
    QComboBox* argumentList() const { return argumentList_; }
    QLabel* keystrokesCaption() const { return keystrokesCaption_; }
    QPlainTextEdit* keystrokesBox() const { return keystrokesBox_; }
    QCheckBox* askFirstBox() const { return askFirstBox_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildDescription();
    void buildFunctions();
    void spreadFunctionButtons();
    void buildModeRow();
    void buildArgumentRow();
    void buildKeystrokes();
    void buildButtons();
    void setTabOrder();
    void track(QWidget* widget, TaskControl control);
    void showValues();
    void showFunction();
    void fillList(QComboBox* list, const std::vector<std::string_view>& entries, int selection);
    void showMarks();
    bool handleOpenKeys(QObject* watched, QEvent* event);
    void openWindowList();
    void openKeystrokeEditor();
    void okClicked();
    void placeOnScreen();

    TaskPropertiesPresenter presenter_;
    std::map<QObject*, TaskControl> controls_;
    // Set while the widget shows the presenter's values: the signals of that
    // refresh are not edits.
    bool refreshing_ = false;

    QLabel* descriptionCaption_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QFrame* functionFrame_ = nullptr;
    std::map<TaskFunction, QRadioButton*> functionButtons_;
    QFrame* modePanel_ = nullptr;
    QLabel* modeCaption_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QLabel* windowCaption_ = nullptr;
    QLineEdit* windowBox_ = nullptr;
    QFrame* argumentPanel_ = nullptr;
    QLabel* argumentCaption_ = nullptr;
    QComboBox* argumentList_ = nullptr;
    QLabel* secondsCaption_ = nullptr;
    QLabel* keystrokesCaption_ = nullptr;
    QPlainTextEdit* keystrokesBox_ = nullptr;
    QCheckBox* askFirstBox_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
