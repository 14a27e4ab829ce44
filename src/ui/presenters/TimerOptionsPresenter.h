#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Settings.h"

namespace zelvaret {

// The places of the Timer Options dialog that put a text on the help line.
enum class TimerOptionsPart {
    Background,  // the dialog itself, between its controls
    IntervalCaption,
    IntervalBox,
    MillisecondsCaption,
    YieldCaption,
    YieldList,
};

// A message box with an OK button and the exclamation icon.
struct NoticeText {
    std::string_view title;
    std::string_view text;
};

// The Timer Options dialog: how often the main timer checks for records
// ("CheckFreq", 100 to 1000 ms) and when the tick yields ("YieldToOthers").
// It works on copies and writes the settings only on OK.
class TimerOptionsPresenter {
  public:
    using IntervalSetter = std::function<void(int milliseconds)>;

    // Opening: the working values start as the settings.
    explicit TimerOptionsPresenter(const Settings& settings);

    // The interval box's text.
    const std::string& intervalText() const { return intervalText_; }
    int workingInterval() const { return interval_; }
    // The yield list's entries; the selected position, or -1 when the stored
    // value has no position in the list.
    static const std::array<std::string_view, 3>& yieldChoices();
    int yieldSelection() const;

    // Every change of the box: the working interval is its leading number,
    // rounded (0 when there is none).
    void intervalTextChanged(std::string_view text);
    void yieldChosen(int position);

    // The box lost the focus. An interval outside 100..1000 goes back to the
    // current "CheckFreq" and the notice is returned for the view to show
    // (the box then shows intervalText() again and takes the focus back).
    std::optional<NoticeText> intervalFocusLost();

    // OK: writes "CheckFreq" and "YieldToOthers" and sets the timer's
    // interval. An interval outside the range (OK reached by Enter, without
    // leaving the box) is refused like a focus loss: the notice comes back,
    // nothing is written and the dialog stays open.
    std::optional<NoticeText> ok(Settings& settings, const IntervalSetter& setTimerInterval);

    static constexpr int kMinimumInterval = 100;
    static constexpr int kMaximumInterval = 1000;

    // The help line for the interval box (and its two labels), and for the
    // yield list (and its label).
    static std::string_view intervalHelp();
    static std::string_view yieldHelp();

    // What the help line shows while the pointer is over a part: the
    // interval's help over its box and both its captions, the yield help
    // over its caption, nothing new over the yield list itself (its pop-up
    // would take the pointer's moves), and an empty line over the
    // background. nullopt: the help line keeps its text.
    static std::optional<std::string_view> pointerHelp(TimerOptionsPart part);
    // What the help line shows when a part takes the keyboard focus: the
    // box's and the list's own help; nullopt for the parts that take none.
    static std::optional<std::string_view> focusHelp(TimerOptionsPart part);

  private:
    bool intervalInRange() const;

    int savedInterval_;
    int interval_;
    int yieldMode_;
    std::string intervalText_;
};

}  // namespace zelvaret
