#pragma once

#include <array>
#include <functional>
#include <memory>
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
// A cell's text is made when it is asked for, from the row that its position
// shows; nothing is copied for the rows that are never drawn. A rebuild fixes
// the row count and the order. A cell set with setCell shows its own text
// until the next rebuild or refreshCell, and so does a cell whose row changes
// in the table: it keeps the text it had before, as if it had been drawn
// then, until it is refreshed.
//
// It also keeps the two captions that follow the selected record's type: the
// title of the second menu ("E&vent", "&Alarm", "&Task", "&List") and the
// caption of the first command button.
class EventListPresenter {
  public:
    using ChangeListener = std::function<void(const ListChange&)>;

    EventListPresenter(AppState& state, ScheduleTextSource scheduleText);
    EventListPresenter(const EventListPresenter&) = delete;
    EventListPresenter& operator=(const EventListPresenter&) = delete;

    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    // The main window starts loading: the list order is emptied and the first
    // build selects the first row.
    void beginLoad();
    // The first activation (or a timed exit) ends the first-build period.
    void endFirstBuild() { firstBuild_ = false; }
    bool inFirstBuild() const { return firstBuild_; }

    // Re-sorts the rows and chooses the selection: the first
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

    int rowCount() const { return rowCount_; }
    // Every cell of a column, top to bottom.
    std::vector<std::string> column(ListColumn column) const;
    // The text at a position; empty outside the list.
    std::string cell(ListColumn column, int position) const;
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
    // A cell whose text was set rather than taken from its row.
    struct SetCell {
        ListColumn column;
        int position;
        std::string text;
    };
    const SetCell* setCellFor(ListColumn column, int position) const;
    void forgetSetCell(ListColumn column, int position);
    // A row of the table is about to change: its cells keep their texts.
    void keepCellsOf(int row);

    int rowCount_ = 0;
    std::vector<int> positionOf_;  // the list position of each row at the last rebuild
    std::shared_ptr<EventListPresenter*> self_;  // lets the table's listener outlive this
    std::vector<SetCell> setCells_;
    std::string menuTitle_ = "E&vent";
    std::string editButtonCaption_ = "&Edit Event";
};

}  // namespace zelvaret
