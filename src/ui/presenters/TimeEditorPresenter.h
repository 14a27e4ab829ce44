#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "log/DateTimeText.h"
#include "platform/Clock.h"
#include "ui/presenters/RepetitionPart.h"
#include "ui/presenters/TimerOptionsPresenter.h"

namespace zelvaret {

// The time editor, "When to run this <type>": the schedule mode, the day code
// or the start date, the run time, the maximum length and the repetition of
// the selected record. Opening copies fields 5 to 29 of the selected row into
// the edit buffer; OK writes them back to the row selected then and marks the
// data as changed; Cancel writes nothing.
//
// Both repetition parts (field 5's after the day code, field 25's after the
// start date) are kept while the dialog is open: the repetition controls edit
// the part of the current mode, and OK writes both.
class TimeEditorPresenter {
  public:
    enum class Mode { ByDay = 0, ByDate = 1 };
    enum class TimeBox { Hour = 0, Minute = 1, Second = 2 };
    // The dialog's controls, for the help line and the focus marks.
    enum class Control {
        ModeCaption,
        ModeList,
        DayCaption,  // "Event Day" / "Event Date"
        DayList,
        DateBox,
        RunTimeCaption,
        HourBox,
        MinuteBox,
        SecondBox,
        MaxLengthCaption,
        MaxLengthList,
        RepeatBox,
        CountBox,
        IntervalCaption,  // "Run once every"
        IntervalBox,
        UnitList,
        OkButton,
        CancelButton,
        Background,
    };
    // A box whose typed text was refused: the notice to show, and the box
    // that takes the focus back (it then shows its stored value again).
    struct Refusal {
        NoticeText notice;
        Control box;
    };

    // Opening. caption is the dialog's ("When to run this " + the type).
    TimeEditorPresenter(AppState& state, std::string caption, const Clock& clock,
                        const DateTimeText& formats);

    // The entries of the lists.
    static const std::array<std::string_view, 2>& modeChoices();
    static const std::array<std::string_view, 10>& dayChoices();
    static const std::vector<std::string>& hourChoices();
    static const std::vector<std::string>& minuteChoices();  // also the seconds
    static const std::array<std::string_view, 12>& maxLengthChoices();
    static std::vector<std::string_view> unitChoices(Mode mode);

    // What the view shows.
    const std::string& caption() const { return caption_; }
    Mode mode() const { return mode_; }
    std::string_view dayCaption() const;
    bool showsDayList() const { return mode_ == Mode::ByDay; }
    bool showsDateBox() const { return mode_ == Mode::ByDate; }
    int daySelection() const;
    const std::string& dateText() const { return dateText_; }
    const std::string& timeText(TimeBox box) const;
    int maxLengthSelection() const;
    bool maxLengthEnabled() const { return maxLengthEnabled_; }
    std::string repeatCaption() const;
    bool repeatChecked() const { return currentRepetition().on(); }
    bool repetitionFieldsEnabled() const { return repeatChecked(); }
    const std::string& countText() const { return countText_; }
    const std::string& intervalText() const { return intervalText_; }
    // The unit's list position; -1 when the stored unit is not in the list.
    int unitSelection() const;

    // The working values, as OK would write them.
    const std::string& startDate() const { return startDate_; }  // "mm-dd-yyyy"
    const RepetitionPart& dayRepetition() const { return dayRepetition_; }
    const RepetitionPart& dateRepetition() const { return dateRepetition_; }
    char dayCode() const { return dayCode_; }

    // Choices and typing.
    void modeChosen(int position);
    void dayChosen(int position);
    void timeChosen(TimeBox box, int position);
    void timeTextChanged(TimeBox box, std::string_view text);
    void maxLengthChosen(int position);
    void repeatToggled(bool checked);
    void countTextChanged(std::string_view text);
    void intervalTextChanged(std::string_view text);
    void unitChosen(int position);
    void dateTextChanged(std::string_view text);

    // The checks when a box loses the focus; nullopt when its text is accepted
    // (or was not typed into since the last check).
    std::optional<Refusal> timeFocusLost(TimeBox box);
    std::optional<Refusal> countFocusLost();
    std::optional<Refusal> intervalFocusLost();
    std::optional<Refusal> dateFocusLost();

    // Now: the day caption's double-click (today's weekday, or today's date
    // into the date box: true when the date box is to take the focus), the
    // run time caption's double-click (the current time), and Ctrl+N (both).
    bool dayNow();
    void timeNow();
    bool now();

    // OK. Every box typed into and not yet checked is checked first (Enter
    // presses OK without leaving the box); a refusal keeps the dialog open and
    // writes nothing. Otherwise fields 5 to 29 go to the selected row and the
    // data is marked as changed.
    std::optional<Refusal> ok();

    // The help line text for the mouse over a control, nullopt where the help
    // line keeps its text; and for a control that gets the focus.
    std::optional<std::string> hoverHelp(Control control) const;
    std::optional<std::string> focusHelp(Control control) const;
    // The caption marked while a control has the focus.
    static std::optional<Control> markedCaption(Control focused);

  private:
    struct RepetitionNumberRule;
    std::optional<Refusal> repetitionNumberFocusLost(std::string& text, bool& typed,
                                                     const RepetitionNumberRule& rule);
    EventRecord& buffer() { return state_.editBuffer; }
    const EventRecord& buffer() const { return state_.editBuffer; }
    RepetitionPart& currentRepetition();
    const RepetitionPart& currentRepetition() const;
    void loadRepetitionControls();
    void setTimeField(TimeBox box, std::string value);
    std::string todayText() const;
    // The start date in the user's short date format.
    std::string shownDate() const;

    AppState& state_;
    std::string caption_;
    const Clock& clock_;
    const DateTimeText& formats_;

    Mode mode_ = Mode::ByDay;
    char dayCode_ = '9';
    std::string startDate_;
    RepetitionPart dayRepetition_;
    RepetitionPart dateRepetition_;
    bool maxLengthEnabled_ = true;

    std::string dateText_;
    std::array<std::string, 3> timeTexts_;
    std::string countText_;
    std::string intervalText_;
    // Typed into since the last check.
    bool dateTyped_ = false;
    std::array<bool, 3> timeTyped_{};
    bool countTyped_ = false;
    bool intervalTyped_ = false;
};

}  // namespace zelvaret
