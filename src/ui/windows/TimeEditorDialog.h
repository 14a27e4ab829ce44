#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/AppState.h"
#include "log/DateTimeText.h"
#include "platform/Clock.h"
#include "ui/presenters/TimeEditorPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvaret {

// The time editor: when the selected record runs. Opening copies the
// selected row's schedule fields into the edit buffer; OK writes them back and
// marks the data as changed; Cancel, Esc and the close button write nothing.
// The rules are the TimeEditorPresenter's; the caller sets the caption
// ("When to run this " + the type) and holds EditInProgress while it is open.
class TimeEditorDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;
    using Control = TimeEditorPresenter::Control;

    TimeEditorDialog(AppState& state, const std::string& caption, const Clock& clock,
                     const DateTimeText& formats, HelpLine helpLine, MessageBoxes& boxes,
                     QWidget* parent = nullptr);

    const TimeEditorPresenter& presenter() const { return presenter_; }
    // The widget of a control (nullptr for the background).
    QWidget* widget(Control control) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildControls();
    void connectControls();
    void setTabOrder();
    void fitToTexts();
    void fitToCaption();
    void placeOverParent(QWidget* parent);
    void refresh();
    void refreshUnits();

    void focusLost(Control control);
    void checkBox(Control control);
    void showRefusal(const TimeEditorPresenter::Refusal& refusal);
    void now();
    void dayNow();
    void okClicked();
    static bool isNowKey(const QKeyEvent& event);
    void help(const std::optional<std::string>& text);
    void watch(QWidget* widget, Control control);

    TimeEditorPresenter presenter_;
    HelpLine helpLine_;
    MessageBoxes& boxes_;
    std::map<const QObject*, Control> controls_;
    TimeEditorPresenter::Mode unitsShownFor_ = TimeEditorPresenter::Mode::ByDay;
    bool unitsFilled_ = false;
    bool refusalShowing_ = false;
    bool arrowPushed_ = false;

    QFrame* frames_[3] = {};
    QLabel* modeLabel_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QComboBox* dayList_ = nullptr;
    QLineEdit* dateBox_ = nullptr;
    QLabel* runTimeLabel_ = nullptr;
    QComboBox* timeBoxes_[3] = {};  // hour, minute, second
    QLabel* maxLengthLabel_ = nullptr;
    QComboBox* maxLengthList_ = nullptr;
    QLabel* minutesLabel_ = nullptr;
    QCheckBox* repeatBox_ = nullptr;
    QLineEdit* countBox_ = nullptr;
    QLabel* timesLabel_ = nullptr;
    QLabel* intervalLabel_ = nullptr;
    QLineEdit* intervalBox_ = nullptr;
    QComboBox* unitList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
