#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/AppState.h"
#include "platform/EventPump.h"
#include "ui/presenters/EventListPresenter.h"
#include "ui/presenters/ProtectionController.h"

namespace zelvaret {

// Edit Name: the description of the selected record typed in place over its
// cell. The box starts with the description; Enter, a double-click in the
// box or leaving it by a click elsewhere writes the typed name; Escape
// leaves the name as it was. The name goes to the record that was selected
// when the editing began, even when the click that ends it selects another.
class NameEditor {
  public:
    // Told when editing begins: where the box goes and what it starts with.
    using BeginListener = std::function<void(int position, const std::string& text)>;

    NameEditor(AppState& state, EventPump& pump, EventListPresenter& list,
               const ProtectionController& protection);

    void setBeginListener(BeginListener listener) { onBegin_ = std::move(listener); }

    // Starts editing (the pop-up's "Edit &Name"); the text for the box, or
    // nullopt when there is no record to rename.
    std::optional<std::string> begin();
    // Space in the list starts editing only while "Edit &Name" is enabled.
    std::optional<std::string> spacePressed();

    // Every change of the box's text.
    void textChanged(std::string_view text);
    // Enter or a double-click in the box.
    void commit();
    // Escape: nothing is written.
    void cancel();
    // The box lost the focus any other way.
    void focusLost();

    bool editing() const { return row_.has_value(); }
    // The position of the cell being edited (where the box stands).
    int position() const { return position_; }

  private:
    void finish(bool write);

    AppState& state_;
    EventPump& pump_;
    EventListPresenter& list_;
    const ProtectionController& protection_;
    BeginListener onBegin_;
    std::optional<int> row_;
    int position_ = 0;
    std::string buffer_;
};

}  // namespace zelvaret
