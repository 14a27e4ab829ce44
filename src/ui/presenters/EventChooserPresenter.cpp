/*
 * Lets the user pick a table row for a Multi record's list. The choice is kept in the application
 * state, so the constructor can restore it, while the summary is held here and renewed by clicks.
 */
#include "ui/presenters/EventChooserPresenter.h"

#include "ui/presenters/RecordSummary.h"

namespace zelvaret {

namespace {

constexpr NoticeText kMultiInMulti{
    "Bad Idea",
    "Sorry, but I can't run another multi-event from within a multi-event.\n\nDoing so could "
    "cause a devastating chain reaction, ending all life as we know it.  This is not exactly my "
    "definition of a good time."};

}  // namespace

EventChooserPresenter::EventChooserPresenter(AppState& state) : state_(state) {
    // Replaying the click fills the summary for a remembered row.
    if (const std::optional<int> line = chosenLine()) lineClicked(*line);
}

std::vector<std::string> EventChooserPresenter::lines() const {
    std::vector<std::string> descriptions;
    descriptions.reserve(static_cast<std::size_t>(state_.table.rowCount()));
    for (int row = 0; row < state_.table.rowCount(); ++row)
        descriptions.emplace_back(state_.table.field(row, field::Description));
    return descriptions;
}

std::optional<int> EventChooserPresenter::chosenLine() const {
    if (!state_.table.validRow(state_.eventChooserRow)) return std::nullopt;
    return state_.eventChooserRow;
}

void EventChooserPresenter::lineClicked(int line) {
    if (!state_.table.validRow(line)) return;
    state_.eventChooserRow = line;
    // A record that yields no summary leaves the previous text in place.
    if (std::optional<std::string> text = recordSummary(state_.table.row(line)))
        summary_ = std::move(*text);
}

std::optional<NoticeText> EventChooserPresenter::add() const {
    // With no line chosen the result is nullopt too, the same as for an accepted row, so canAdd
    // has to be asked beforehand.
    if (const std::optional<int> line = chosenLine();
        line && state_.table.field(*line, field::Type) == "Multi")
        return kMultiInMulti;
    return std::nullopt;
}

void EventChooserPresenter::cancel() {
    state_.eventChooserRow = -1;
}

}  // namespace zelvaret
