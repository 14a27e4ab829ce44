/*
 * Renames a record in place: begin remembers its row, position and text, textChanged follows the
 * box, and every way of ending goes through finish, which writes or drops the text.
 */
#include "ui/presenters/NameEditor.h"

namespace zelvaret {

NameEditor::NameEditor(AppState& state, EventPump& pump, EventListPresenter& list,
                       const ProtectionController& protection)
    : state_(state), pump_(pump), list_(list), protection_(protection) {}

std::optional<std::string> NameEditor::begin() {
    // Done before the selection is read, so that a selection change still waiting in the queue can
    // take effect first.
    pump_.processPendingEvents();
    const std::optional<int> row = list_.selectedRow();
    if (!row) return std::nullopt;
    row_ = row;
    position_ = state_.selectedPosition;
    buffer_ = std::string(state_.table.field(*row, field::Description));
    if (onBegin_) onBegin_(position_, buffer_);
    return buffer_;
}

std::optional<std::string> NameEditor::spacePressed() {
    if (!protection_.isEnabled(Control::PopupEditName)) return std::nullopt;
    return begin();
}

void NameEditor::textChanged(std::string_view text) {
    if (editing()) buffer_ = text;
}

void NameEditor::commit() {
    finish(true);
}

void NameEditor::cancel() {
    finish(false);
}

void NameEditor::focusLost() {
    finish(true);
}

void NameEditor::finish(bool write) {
    if (!row_) return;
    const int row = *row_;
    // Cleared before anything is written, so a focus loss that follows commit or cancel finds no
    // row and returns; otherwise the name could still be stored after Escape.
    row_.reset();
    if (!write || !state_.table.validRow(row)) return;
    state_.table.setField(row, field::Description, buffer_);
    // The cell that was edited shows the new name (unless a rebuild has put
    // another row there meanwhile: then the list already shows the table).
    if (list_.rowAt(position_) == row) list_.setCellAt(ListColumn::Description, position_, buffer_);
}

}  // namespace zelvaret
