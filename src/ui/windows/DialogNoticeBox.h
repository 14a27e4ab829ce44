#pragma once

#include "ui/presenters/DialogNotice.h"
#include "ui/windows/MessageBoxes.h"

class QWidget;

namespace zelvaret {

// Shows a presenter's notice as a message box with OK; a notice without a
// title of its own takes the program's name, as a message box does.
void showDialogNotice(MessageBoxes& boxes, QWidget* parent, const DialogNotice& notice);

}  // namespace zelvaret
