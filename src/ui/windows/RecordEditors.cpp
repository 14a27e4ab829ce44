/*
 * Maps a record kind to its properties dialog and runs that dialog to its end.
 */
#include "ui/windows/RecordEditors.h"

#include "ui/windows/AlarmPropertiesDialog.h"
#include "ui/windows/EventPropertiesDialog.h"
#include "ui/windows/MultiListPropertiesDialog.h"
#include "ui/windows/TaskPropertiesDialog.h"

namespace zelvaret {

namespace {

// The four dialog classes share one constructor signature, which lets a single template serve
// them. The dialog lives on the stack and is destroyed as soon as exec() returns.
template <typename Dialog>
void runEditor(AppState& state, Host& host, EditorWindows& windows, MessageBoxes& boxes,
               QWidget* parent) {
    Dialog dialog(state, host, windows, boxes, parent);
    dialog.exec();
}

}  // namespace

void runPropertiesEditor(RecordKind kind, AppState& state, Host& host, EditorWindows& windows,
                         MessageBoxes& boxes, QWidget* parent) {
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // that was added without one.
    switch (kind) {
        case RecordKind::Event:
            return runEditor<EventPropertiesDialog>(state, host, windows, boxes, parent);
        case RecordKind::Task:
            return runEditor<TaskPropertiesDialog>(state, host, windows, boxes, parent);
        case RecordKind::Alarm:
            return runEditor<AlarmPropertiesDialog>(state, host, windows, boxes, parent);
        case RecordKind::Multi:
            return runEditor<MultiListPropertiesDialog>(state, host, windows, boxes, parent);
    }
}

}  // namespace zelvaret
