#pragma once

#include <QDialog>

#include "core/AppState.h"
#include "log/ActivityLog.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/Timers.h"
#include "ui/presenters/PasswordEntryPresenter.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvaret {

// The password window: the warning message, the password box, "Ok"
// and "Cancel". Three tries, a time limit and the log lines are the
// PasswordEntryPresenter's. What is typed shows as "-" and is compared only;
// the box is emptied when the window closes.
class PasswordWindow : public QDialog, public PasswordWindowView {
    Q_OBJECT
  public:
    PasswordWindow(AppState& state, ActivityLog& log, Timers& timers, const Clock& clock,
                   EventPump& pump, QWidget* parent = nullptr);
    ~PasswordWindow() override;

    // Shows the window modally; true when the right password was entered
    // (AppState::passwordAccepted).
    bool run();

    QString message() const;
    QLineEdit* passwordBox() const { return passwordEdit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    const PasswordEntryPresenter& presenter() const { return presenter_; }

    // PasswordWindowView
    void showMessage(std::string_view text) override;
    void focusPasswordBox() override;
    void startTimeout(int milliseconds) override;
    void stopTimeout() override;
    void waitSeconds(double seconds) override;
    void closeWindow() override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    AppState& state_;
    Timers& timers_;
    const Clock& clock_;
    EventPump& pump_;
    PasswordEntryPresenter presenter_;
    TimerId timeout_ = 0;
    bool opened_ = false;
    bool closing_ = false;
    QLabel* messageLabel_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace zelvaret
