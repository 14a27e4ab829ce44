#pragma once

#include <functional>
#include <string>

#include "log/DateTimeText.h"
#include "platform/Clock.h"

namespace zelvaret {

// The main window's clock box: " Sat, " + the short date + two spaces +
// "hh:mm:ss". refresh() is called by every tick; it shows the text only when it
// differs from the text shown last, so four ticks a second repaint once.
class ClockDisplay {
  public:
    using Show = std::function<void(const std::string& text)>;

    ClockDisplay(const Clock& clock, const DateTimeText& formats, Show show);

    // True when the text changed and was shown.
    bool refresh();
    const std::string& text() const { return shown_; }

    // The weekday name is the user's, cut to its first three characters.
    static std::string clockText(const LocalDateTime& now, const DateTimeText& formats);

  private:
    const Clock& clock_;
    const DateTimeText& formats_;
    Show show_;
    std::string shown_;  // starts empty
    LocalDateTime lastSecond_;
    bool haveLastSecond_ = false;
};

}  // namespace zelvaret
