/*
 * Runs the properties dialog of a Multi record on a working copy of the selected row. The
 * constructor fills the edit buffer, and the two condition editors and the list then load from it.
 * The description, the flag and the conditions change in the buffer as the user works, while the
 * list is held apart as lines. ok turns those lines into text, puts it into the buffer and writes
 * the buffer back. The remaining methods map controls to help lines and marked captions.
 */
#include "ui/presenters/MultiListPropertiesPresenter.h"

#include "core/Selection.h"
#include "engine/MultiList.h"
#include "ui/presenters/FieldHelp.h"
#include "ui/presenters/RecordSummary.h"

namespace zelvaret {

namespace {

constexpr std::string_view kRunIfSwitchHelp =
    "Check here to enable conditional execution.  Events will only start running if the "
    "specified condition is TRUE";
constexpr std::string_view kCancelIfSwitchHelp =
    "Check here to enable conditional cancellation.  Events will stop running if the specified "
    "condition is TRUE";
constexpr std::string_view kListHelp =
    "List of events to run in sequence.  Click \"Add\" and \"Delete\" to edit the list.";
constexpr std::string_view kConditionsHelp = "Conditions for the execution of these events";
constexpr std::string_view kAddHelp = "Add an event to the EventList";
constexpr std::string_view kDeleteHelp = "Remove highligted event";

std::string fieldHelp(std::string_view code) {
    return fieldHelpText(MultiListPropertiesPresenter::kCaption, code);
}

}  // namespace

MultiListPropertiesPresenter::MultiListPropertiesPresenter(AppState& state, Host& host,
                                                           EditorWindows& windows)
    : state_(state),
      windows_(windows),
      runIf_(ConditionSide::RunIf, state, host, windows),
      cancelIf_(ConditionSide::CancelIf, state, host, windows) {
    // Must come first: every step below reads the buffer, which until now holds whatever was there
    // before.
    copyIntoEditBuffer(state_, EditorFields::All);
    // Going through the setter makes flag and field agree: any stored text other than "T" becomes
    // "F".
    askFirstToggled(state_.editBuffer[field::AskFirst] == "T");
    // The editors were built with references only and hold their defaults until load is called.
    runIf_.load();
    cancelIf_.load();
    loadList();
}

void MultiListPropertiesPresenter::loadList() {
    const std::optional<std::vector<int>> rows =
        parseMultiList(state_.editBuffer[field::Keystrokes]);
    // Text that does not parse as a list leaves the dialog with no lines.
    if (!rows) return;
    for (int row : *rows) {
        // A row the table no longer has stays in the list (the runner skips
        // it), with no description to show.
        std::string text = state_.table.validRow(row)
                               ? std::string(state_.table.field(row, field::Description))
                               : std::string();
        // The row number is what gets saved; the text is a copy for display and listText does not
        // use it.
        lines_.push_back({row, std::move(text)});
    }
}

const std::string& MultiListPropertiesPresenter::description() const {
    return state_.editBuffer[field::Description];
}

void MultiListPropertiesPresenter::descriptionChanged(std::string_view text) {
    state_.editBuffer[field::Description] = text;
}

void MultiListPropertiesPresenter::askFirstToggled(bool checked) {
    askFirst_ = checked;
    state_.editBuffer[field::AskFirst] = checked ? "T" : "F";
}

void MultiListPropertiesPresenter::selectLine(int line) {
    // -1 is accepted and means no line; other values outside the list leave the selection as it
    // was.
    if (line < -1 || line >= static_cast<int>(lines_.size())) return;
    selectedLine_ = line;
    // This exit and the next keep the former summary, which is replaced only when the row exists
    // and recordSummary returns a text.
    if (line < 0) return;
    const int row = lines_[static_cast<std::size_t>(line)].row;
    if (!state_.table.validRow(row)) return;
    if (std::optional<std::string> text = recordSummary(state_.table.row(row)))
        summary_ = std::move(*text);
}

void MultiListPropertiesPresenter::addEvent(const EventChooserOpener& openChooser) {
    // Taken before the chooser opens, so the insertion point is the line selected at that moment.
    const int remembered = selectedLine_;
    if (openChooser) openChooser();
    const int row = state_.eventChooserRow;
    // A row the table does not have adds nothing. Duplicates are not looked for, so the same
    // record can stand in the list several times.
    if (!state_.table.validRow(row)) return;
    const int at = remembered + 1;
    lines_.insert(lines_.begin() + at, {row, std::string(state_.table.field(row, field::Description))});
    selectLine(at);
}

void MultiListPropertiesPresenter::deleteEvent() {
    if (selectedLine_ < 0 || selectedLine_ >= static_cast<int>(lines_.size())) return;
    const int removed = selectedLine_;
    lines_.erase(lines_.begin() + removed);
    selectLine(removed - 1);
}

std::string MultiListPropertiesPresenter::listText() const {
    if (lines_.empty()) return {};
    std::vector<int> rows;
    // Rows go out as they stand, including those the table no longer has, so OK does not drop
    // them.
    for (const MultiListLine& line : lines_) rows.push_back(line.row);
    return formatMultiList(rows);
}

void MultiListPropertiesPresenter::ok() {
    state_.dataChanged = true;
    // Has to precede the write-back: list changes have lived only in lines_ so far, and the row
    // would otherwise get the old list.
    state_.editBuffer[field::Keystrokes] = listText();
    writeBackEditBuffer(state_, EditorFields::All);
}

std::optional<std::string> MultiListPropertiesPresenter::helpText(MultiControl control) const {
    switch (control) {
        case MultiControl::Background:
            // An empty text is still a value, so showHelp passes it on, unlike the nullopt of the
            // default case.
            return std::string();
        case MultiControl::DescriptionLabel:
        case MultiControl::Description:
            return fieldHelp("T1");
        case MultiControl::AskFirst:
            return fieldHelp("C1");
        case MultiControl::Ok:
            return fieldHelp("OK");
        case MultiControl::Cancel:
            return fieldHelp("EX");
        case MultiControl::RunIfSwitch:
            return std::string(kRunIfSwitchHelp);
        case MultiControl::CancelIfSwitch:
            return std::string(kCancelIfSwitchHelp);
        case MultiControl::ListFrame:
        case MultiControl::EventList:
            return std::string(kListHelp);
        case MultiControl::ConditionsFrame:
            return std::string(kConditionsHelp);
        case MultiControl::AddEvent:
            return std::string(kAddHelp);
        case MultiControl::DeleteEvent:
            return std::string(kDeleteHelp);
        case MultiControl::RunIfChoice:
            return runIf_.choiceHelp();
        case MultiControl::CancelIfChoice:
            return cancelIf_.choiceHelp();
        case MultiControl::RunIfOperand:
            // Asked of the editor each time, because the answer changes with the chosen kind and
            // bound.
            return runIf_.operandHelp();
        case MultiControl::CancelIfOperand:
            return cancelIf_.operandHelp();
        default:
            // The bound, amount and search text controls of both conditions end here.
            return std::nullopt;
    }
}

void MultiListPropertiesPresenter::showHelp(MultiControl control) const {
    // The test is for a value, not for a non-empty text.
    if (const std::optional<std::string> text = helpText(control)) windows_.showHelp(*text);
}

std::optional<MultiCaption> MultiListPropertiesPresenter::markedCaption(MultiControl control) {
    switch (control) {
        case MultiControl::DescriptionLabel:
        case MultiControl::Description:
            return MultiCaption::Description;
        case MultiControl::AskFirst:
            return MultiCaption::AskFirst;
        case MultiControl::RunIfSwitch:
        case MultiControl::RunIfChoice:
        case MultiControl::RunIfOperand:
        case MultiControl::RunIfBound:
        case MultiControl::RunIfAmount:
        case MultiControl::RunIfText:
            // All controls of a condition mark the caption of its switch, which stands for the
            // whole group.
            return MultiCaption::RunIfSwitch;
        case MultiControl::CancelIfSwitch:
        case MultiControl::CancelIfChoice:
        case MultiControl::CancelIfOperand:
        case MultiControl::CancelIfBound:
        case MultiControl::CancelIfAmount:
        case MultiControl::CancelIfText:
            return MultiCaption::CancelIfSwitch;
        case MultiControl::ListFrame:
        case MultiControl::EventList:
        case MultiControl::AddEvent:
        case MultiControl::DeleteEvent:
            return MultiCaption::ListFrame;
        default:
            // Background, ConditionsFrame, Ok and Cancel belong to no marked group.
            return std::nullopt;
    }
}

}  // namespace zelvaret
