#pragma once

#include "ui/presenters/KeystrokeEditorPresenter.h"

class QKeyEvent;

namespace zelvaret {

// A key-down as the keystroke editor's rules see it: the key (by what it is,
// whatever the layout), the modifiers held and the text it types.
EditorKey editorKeyFrom(const QKeyEvent& event);

}  // namespace zelvaret
