#pragma once

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"
#include "ui/presenters/RecordKind.h"
#include "ui/windows/MessageBoxes.h"

class QWidget;

namespace zelvaret {

// Opens the properties dialog of a record kind over the selected record,
// modally, and returns when it has closed: Event, Task, Alarm or Multi-List
// Properties.
void runPropertiesEditor(RecordKind kind, AppState& state, Host& host, EditorWindows& windows,
                         MessageBoxes& boxes, QWidget* parent);

}  // namespace zelvaret
