#pragma once

#include <string_view>

#include "core/AppState.h"
#include "log/ActivityLog.h"

namespace zelvaret {

// The password window as the presenter drives it. The Qt dialog implements
// it; tests record the calls.
class PasswordWindowView {
  public:
    virtual ~PasswordWindowView() = default;
    // The message box at the top of the window.
    virtual void showMessage(std::string_view text) = 0;
    virtual void focusPasswordBox() = 0;
    // The single timeout of this opening; the view calls timeoutElapsed().
    virtual void startTimeout(int milliseconds) = 0;
    virtual void stopTimeout() = 0;
    // Waits while events keep being processed (the message stays readable).
    virtual void waitSeconds(double seconds) = 0;
    virtual void closeWindow() = 0;
};

// The password window: three tries within a time limit, the attempt and its
// outcome in the activity log, and AppState::passwordAccepted for the caller.
// The typed text is only compared with the stored password: it is never kept,
// shown or logged.
class PasswordEntryPresenter {
  public:
    PasswordEntryPresenter(AppState& state, ActivityLog& log, PasswordWindowView& view);

    // The window opens: warning message, the attempt line, a fresh counter,
    // passwordAccepted cleared and the timeout started.
    void open();
    // The window was activated: the password box gets the focus.
    void activated();
    // "Ok" with the typed text.
    void submit(std::string_view typed);
    // The timeout fired.
    void timeoutElapsed();
    // "Cancel", Escape, or the window closed by any other means.
    void cancel();

    bool isClosed() const { return phase_ == Phase::Closed; }
    int attempts() const { return attempts_; }

    // Entry 9 as milliseconds: its number of seconds, 8 s when it is 0, empty
    // or not a positive number.
    static int timeoutMilliseconds(const PasswordSettings& settings);
    // At least 5 characters and exactly the stored password, letter case included.
    static bool isRightPassword(std::string_view typed, std::string_view stored);

    static constexpr int kMaxAttempts = 3;

  private:
    enum class Phase { NotOpen, Open, Closing, Closed };

    // Shows a last message for a second, then closes.
    void closeAfterMessage(std::string_view message);
    void close();

    AppState& state_;
    ActivityLog& log_;
    PasswordWindowView& view_;
    Phase phase_ = Phase::NotOpen;
    int attempts_ = 0;
};

}  // namespace zelvaret
