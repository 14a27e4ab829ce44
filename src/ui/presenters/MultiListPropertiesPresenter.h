#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/presenters/MultiConditionEditor.h"

namespace zelvaret {

// The controls of the Multi editor, for its help line and focus marks.
enum class MultiControl {
    Background,
    DescriptionLabel,
    Description,
    AskFirst,
    ConditionsFrame,
    RunIfSwitch,
    RunIfChoice,
    RunIfOperand,
    RunIfBound,
    RunIfAmount,
    RunIfText,
    CancelIfSwitch,
    CancelIfChoice,
    CancelIfOperand,
    CancelIfBound,
    CancelIfAmount,
    CancelIfText,
    ListFrame,
    EventList,
    AddEvent,
    DeleteEvent,
    Ok,
    Cancel,
};

// The caption that is drawn marked while a control of its group has the focus.
enum class MultiCaption { Description, AskFirst, RunIfSwitch, CancelIfSwitch, ListFrame };

// One line of the list of records to run: the record's description and row.
struct MultiListLine {
    int row = 0;
    std::string text;
};

// The Multi-List Properties dialog: the description, the "Ask before running"
// flag, the "Only run if" and "Cancel if" conditions, and the list of records
// run in sequence. It works on AppState::editBuffer, writing every change
// there at once; OK writes the list text and all 30 fields back to the
// selected row, Cancel leaves the table as it was.
class MultiListPropertiesPresenter {
  public:
    static constexpr std::string_view kCaption = "Multi-List Properties";

    // Opening: copies the selected row into the edit buffer and shows it.
    MultiListPropertiesPresenter(AppState& state, Host& host, EditorWindows& windows);

    const std::string& description() const;
    void descriptionChanged(std::string_view text);
    bool askFirst() const { return askFirst_; }
    void askFirstToggled(bool checked);

    MultiConditionEditor& runIf() { return runIf_; }
    const MultiConditionEditor& runIf() const { return runIf_; }
    MultiConditionEditor& cancelIf() { return cancelIf_; }
    const MultiConditionEditor& cancelIf() const { return cancelIf_; }

    // The list of records to run.
    const std::vector<MultiListLine>& lines() const { return lines_; }
    int selectedLine() const { return selectedLine_; }
    // Selecting a line shows what its record does (the line under the list).
    void selectLine(int line);
    const std::string& selectedSummary() const { return summary_; }

    // Opens the "Add to Event List" window, modal; it leaves its choice in
    // AppState::eventChooserRow.
    using EventChooserOpener = std::function<void()>;
    // "Add Event": the chosen record goes in after the selected line (at the
    // top when none is selected) and is selected.
    void addEvent(const EventChooserOpener& openChooser);
    // "Del Event": removes the selected line and selects the one before it.
    void deleteEvent();

    // The list text of field 4 as OK writes it ("<ML>" and the rows, or empty
    // for an empty list).
    std::string listText() const;
    // OK: the list text into the buffer, the buffer into the selected row,
    // and the data marked as changed.
    void ok();

    // The help line for a control; nullopt where a control has no help of
    // its own (the line then keeps its text).
    std::optional<std::string> helpText(MultiControl control) const;
    // Puts helpText on the main window's help line.
    void showHelp(MultiControl control) const;
    // The caption marked while the control has the focus.
    static std::optional<MultiCaption> markedCaption(MultiControl control);

  private:
    void loadList();

    AppState& state_;
    EditorWindows& windows_;
    bool askFirst_ = false;
    MultiConditionEditor runIf_;
    MultiConditionEditor cancelIf_;
    std::vector<MultiListLine> lines_;
    int selectedLine_ = -1;
    std::string summary_;
};

}  // namespace zelvaret
