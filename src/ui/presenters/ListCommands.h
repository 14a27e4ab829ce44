#pragma once

#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/EventPump.h"
#include "scheduler/RecordRunners.h"
#include "ui/presenters/EventListPresenter.h"
#include "ui/presenters/ProtectionController.h"
#include "ui/presenters/RecordKind.h"

namespace zelvaret {

// The editor a double-click (or Enter) on a list column opens: the
// properties editor on "#" and "Description", the time editor on "When";
// none on "Enable" and "Type", whose double-clicks change the record in place.
enum class ColumnEditor { None, Properties, Time };
ColumnEditor editorOpenedBy(ListColumn column);

// The modal windows the list commands open, and the main window's enabled
// state while a record runs. The Qt layer implements it.
class ListCommandWindows {
  public:
    virtual ~ListCommandWindows() = default;
    // The property editor of a record kind, modal: returns when it has closed.
    virtual void openPropertiesEditor(RecordKind kind) = 0;
    // The time editor under the given caption, modal.
    virtual void openTimeEditor(std::string_view caption) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
};

// The commands on the selected record of the main list: Properties, Time,
// Run Now, Copy, Paste, Clear, Add, Remove, the on/off switch and the type
// change of the double-clicks. Every question goes through the host and only
// Yes acts. None of these commands marks the data as changed: only the
// editors' OK does.
class ListCommands {
  public:
    ListCommands(AppState& state, Host& host, EventPump& pump, EventListPresenter& list,
                 ProtectionController& protection, RecordRunners& runners,
                 ListCommandWindows& windows);

    void properties();
    void time();
    void runNow();
    void copy();
    void paste();
    void clear();
    void add();
    void remove();
    // The Enable column's double-click: "On" becomes "Off", anything else "On".
    void toggleEnabled();
    // The Type column's double-click: Event, Alarm, Task, Multi, Event ...
    void cycleType();

    // A double-click (or Enter) on a column. While editing is restricted it
    // asks for the password instead, whatever the column.
    void doubleClicked(ListColumn column);

    // The internal copy buffer (not the system clipboard); empty at start.
    const EventRecord& copyBuffer() const { return copyBuffer_; }

    // The name Run Now asks about: the description, or for an empty or
    // "New Event" description the type, " #" and the row ("Alarm #3").
    static std::string runNowName(RecordView record, int row);

  private:
    void openTimeEditor(int row);
    void refreshCells(std::initializer_list<ListColumn> columns);
    void dispatch(int row);

    AppState& state_;
    Host& host_;
    EventPump& pump_;
    EventListPresenter& list_;
    ProtectionController& protection_;
    RecordRunners& runners_;
    ListCommandWindows& windows_;
    EventRecord copyBuffer_{};
};

}  // namespace zelvaret
