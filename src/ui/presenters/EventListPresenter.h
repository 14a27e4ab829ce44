#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "ui/presenters/ListColumn.h"
#include "ui/presenters/ScheduleTextSource.h"

namespace zelvaret {

// What changed in the list, so the view redraws only that.
struct ListChange {
    enum class Kind {
        Rebuilt,          // every cell, the row count and the selection
        CellChanged,      // one cell: column at position
        SelectionMoved,   // selectedPosition changed without a rebuild
        CaptionsChanged,  // the second menu's title or the first button's caption
    };
    Kind kind = Kind::Rebuilt;
    ListColumn column = ListColumn::Description;
    int position = 0;
};

// The main window's list of records: five columns of text over the table,
// ordered through AppState::displayOrder and sorted by the column stored in
// the settings' "EventSort". The view shows what this holds and reports
// clicks; it keeps no state of its own beyond the pixels.
//
// It also keeps the two captions that follow the selected record's type: the
// title of the second menu ("E&vent", "&Alarm", "&Task", "&List") and the
// caption of the first command button.
class EventListPresenter {
  public:
    using ChangeListener = std::function<void(const ListChange&)>;

    EventListPresenter(AppState& state, ScheduleTextSource scheduleText);

    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // The main window starts loading: the list order is emptied and the first
    // build selects the first row.
    void beginLoad();
    // The first activation (or a timed exit) ends the first-build period.
    void endFirstBuild() { firstBuild_ = false; }
    bool inFirstBuild() const { return firstBuild_; }

    // Refills and re-sorts every cell and chooses the selection: the first
    // row during the first build, otherwise the row selected before (with the
    // rules for a selection that lay past the end).
    void rebuild();

    // A header button click: sorts by that column from now on (stored in
    // "EventSort") and rebuilds. Clicking the same header again sorts the same way.
    void headerClicked(ListColumn column);

    // A row was clicked or reached with the keyboard: it becomes the
    // selection and the captions follow its type. Positions outside the list
    // are ignored.
    void select(int position);

    // Replaces the text of one column at the selected position, without
    // re-sorting; refreshCell takes the text from the selected record.
    void setCell(ListColumn column, std::string text);
    void refreshCell(ListColumn column);
    // The same at any position of the list.
    void setCellAt(ListColumn column, int position, std::string text);

    // The captions after the selection's type: the title follows only the
    // four known types, the button reads "Edit " and the type as stored.
    void captionsFollowSelection();
    // Sets both captions at once (the Type double-click uses its own pairs).
    void setCaptions(std::string menuTitle, std::string buttonCaption);

    int rowCount() const { return static_cast<int>(cells_[0].size()); }
    const std::vector<std::string>& column(ListColumn column) const {
        return cells_[static_cast<int>(column)];
    }
    // The text at a position; empty outside the list.
    const std::string& cell(ListColumn column, int position) const;
    int selectedPosition() const { return state_.selectedPosition; }
    // The table row shown at the selected position; nullopt while the list is
    // empty or the position names no row.
    std::optional<int> selectedRow() const;
    // The table row shown at a position; nullopt outside the list.
    std::optional<int> rowAt(int position) const;

    // The sort column now in force: the one stored in "EventSort", or "#"
    // (table order) for a number that names no column.
    ListColumn sortColumn() const;

    const std::string& menuTitle() const { return menuTitle_; }
    const std::string& editButtonCaption() const { return editButtonCaption_; }

    // The text of a column for a table row.
    std::string cellText(ListColumn column, int row) const;

  private:
    int positionAfterRebuild(bool selectionWasPastEnd, int rememberedRow) const;
    void notify(const ListChange& change) const;

    AppState& state_;
    ScheduleTextSource scheduleText_;
    ChangeListener listener_;
    bool firstBuild_ = false;
    std::array<std::vector<std::string>, kListColumnCount> cells_;
    std::string menuTitle_ = "E&vent";
    std::string editButtonCaption_ = "&Edit Event";
};

}  // namespace zelvaret
