#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "ui/presenters/TimerOptionsPresenter.h"  // NoticeText

namespace zelvaret {

// The "Add to Event List" window of the Multi editor: one line per table row,
// in table order, to pick the record to add to the list. The chosen row lives
// in AppState::eventChooserRow between openings; it is -1 only after Cancel.
class EventChooserPresenter {
  public:
    static constexpr std::string_view kCaption = "Add to Event List";

    explicit EventChooserPresenter(AppState& state);

    // The description of every row, 0 to lastRow.
    std::vector<std::string> lines() const;

    int chosenRow() const { return state_.eventChooserRow; }
    // The line that shows the chosen row; nullopt when no row of the table
    // is chosen (after Cancel, or a row the table no longer has). "Add" is
    // enabled only while there is one.
    std::optional<int> chosenLine() const;
    bool canAdd() const { return chosenLine().has_value(); }

    // A click on a line (its index is the table row).
    void lineClicked(int line);
    // What the chosen record does, for the line under the list.
    const std::string& summary() const { return summary_; }

    // "Add" or a double click on a line: nullopt when the window closes with
    // the chosen row; the "Bad Idea" refusal for a Multi record (the window
    // then stays open).
    std::optional<NoticeText> add() const;
    // "Cancel": no row is chosen.
    void cancel();

  private:
    AppState& state_;
    std::string summary_;
};

}  // namespace zelvaret
