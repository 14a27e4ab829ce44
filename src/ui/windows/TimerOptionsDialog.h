#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "core/Settings.h"
#include "ui/presenters/TimerOptionsPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvaret {

// The Timer Options dialog: how often the main timer checks for
// records and when it yields. The rules are the TimerOptionsPresenter's; OK
// writes the settings in memory and sets the main timer's interval at once.
class TimerOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    TimerOptionsDialog(Settings& settings, TimerOptionsPresenter::IntervalSetter setTimerInterval,
                       HelpLine helpLine, MessageBoxes& boxes, QWidget* parent = nullptr);

    QLineEdit* intervalBox() const { return intervalEdit_; }
    QComboBox* yieldList() const { return yieldList_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void fitToTexts(QWidget* frame);
    void intervalFocusLost();
    void okClicked();
    void showNotice(const NoticeText& notice);
    void help(std::optional<std::string_view> text);

    Settings& settings_;
    TimerOptionsPresenter presenter_;
    TimerOptionsPresenter::IntervalSetter setTimerInterval_;
    HelpLine helpLine_;
    MessageBoxes& boxes_;
    QLabel* labels_[3] = {};
    // What each control and caption is, for its help texts.
    std::map<QObject*, TimerOptionsPart> parts_;
    QLineEdit* intervalEdit_ = nullptr;
    QComboBox* yieldList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool noticeShowing_ = false;
};

}  // namespace zelvaret
