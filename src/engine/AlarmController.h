#pragma once

#include <string>
#include <string_view>

#include "engine/AlarmStyle.h"
#include "engine/EngineContext.h"

namespace zelvaret {

// What the alarm window shows and does, as the controller tells it. The widget
// implements it; tests record the calls.
class AlarmSurface {
  public:
    virtual ~AlarmSurface() = default;
    virtual void setCaption(std::string_view caption) = 0;
    virtual void setText(std::string_view text) = 0;
    virtual void setTextColour(Rgb colour) = 0;
    // Heights in twips: the text label's, the window's, and the top of "Close".
    virtual void setHeights(int labelHeight, int windowHeight, int buttonTop) = 0;
    virtual void centreOnScreen() = 0;
    // The window on the desktop (for flashing and for staying on top).
    virtual WindowId window() = 0;
    // Closes the window; the widget then calls AlarmController::closed().
    virtual void close() = 0;
    virtual void stopTimers() = 0;
};

// The alarm window's rules without the widget: load, the 1-second timer
// (flashing and the looping wave), the 1-minute timer (auto-close), the
// "Close" button, and closing. Fields are read through AppState::alarmRow at
// the moment of use, so a second alarm that falls due while the window is open
// takes over its text, flashing and wave from the next tick on.
class AlarmController {
  public:
    static constexpr int kSecondTimerMilliseconds = 1000;
    static constexpr int kMinuteTimerMilliseconds = 60000;
    // Layout in twips.
    static constexpr int kLabelTop = 60;
    static constexpr int kButtonHeight = 425;

    AlarmController(const EngineContext& context, AlarmSurface& surface)
        : context_(context), surface_(surface) {}

    void load();
    void onSecondTimer();
    void onMinuteTimer();
    void onCloseButton();
    // Every close ends here, whatever its reason.
    void closed();

    int colourIndex() const { return colourIndex_; }
    int minuteCount() const { return minuteCount_; }
    int autoCloseMinutes() const { return autoCloseMinutes_; }

  private:
    std::string field(int number) const;
    AlarmStyle style() const;
    void playWave();

    const EngineContext& context_;
    AlarmSurface& surface_;
    int colourIndex_ = 1;
    int minuteCount_ = 1;
    int autoCloseMinutes_ = 0;
    bool closed_ = false;
};

}  // namespace zelvaret
