#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/PasswordOptionsPresenter.h"
#include "ui/windows/MessageBoxes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zelvaret {

// The Password Options dialog: the restrictions, protection at
// start-up, the password timeout, and the way to Set Password and Set
// Password Message. Each change goes into the password settings in memory at
// once (PasswordOptionsPresenter); "OK" writes the password settings file and
// closes, and stays open when the write fails (the error line says why).
// Closing the window any other way keeps the changes for the write at exit.
class PasswordOptionsDialog : public QDialog {
    Q_OBJECT
  public:
    using HelpLine = std::function<void(std::string_view text)>;

    PasswordOptionsDialog(AppState& state, Host& host,
                          PasswordOptionsPresenter::PasswordWriter writePasswordFile,
                          HelpLine helpLine, MessageBoxes& boxes, QWidget* parent = nullptr);

    // The check boxes in the order of PasswordOptionsPresenter::boxes().
    QCheckBox* optionBox(int box) const { return optionBoxes_.at(static_cast<std::size_t>(box)); }
    QComboBox* timeoutList() const { return timeoutList_; }
    QLabel* timeoutCaption() const { return timeoutCaption_; }
    QPushButton* setPasswordButton() const { return setPassword_; }
    QPushButton* setMessagesButton() const { return setMessages_; }
    QPushButton* okButton() const { return ok_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildCheckBoxes();
    void buildTimeoutAndButtons();
    void placeTimeoutLine();
    void openSetPassword();
    void openSetMessages();
    void okClicked();
    void help(std::string_view text);

    AppState& state_;
    PasswordOptionsPresenter presenter_;
    HelpLine helpLine_;
    MessageBoxes& boxes_;
    QGroupBox* restrictionsFrame_ = nullptr;
    QGroupBox* optionsFrame_ = nullptr;
    std::array<QCheckBox*, PasswordOptionsPresenter::kBoxCount> optionBoxes_{};
    QLabel* timeoutCaption_ = nullptr;
    QLabel* secondsCaption_ = nullptr;
    QComboBox* timeoutList_ = nullptr;
    QPushButton* setPassword_ = nullptr;
    QPushButton* setMessages_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zelvaret
