/*
 * Runs each of an editor's sub-windows as a local dialog, so a call returns only when that window
 * has closed.
 */
#include "ui/windows/QtEditorWindows.h"

#include <QApplication>
#include <QWidget>

#include "ui/windows/KeystrokeEditorWindow.h"
#include "ui/windows/KeystrokeReferenceWindow.h"
#include "ui/windows/WindowListDialog.h"

namespace zelvaret {

QWidget* currentDialog() {
    // The modal dialog comes first, so a new window is owned by the editor that is blocking input.
    // The result can be null when no window is active.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QtEditorWindows::QtEditorWindows(AppState& state, Platform& platform, HelpLine helpLine)
    : state_(state), platform_(platform), helpLine_(std::move(helpLine)) {}

void QtEditorWindows::openWindowList(WindowListTarget target) {
    // The lambda may capture this because the dialog ends within this call.
    WindowListDialog dialog(
        state_, platform_, target, [this](std::string_view text) { showHelp(text); },
        currentDialog());
    dialog.exec();
}

void QtEditorWindows::openKeystrokeEditor() {
    KeystrokeEditorWindow editor(state_, currentDialog());
    editor.exec();
}

void QtEditorWindows::openKeystrokeReference() {
    KeystrokeReferenceWindow reference(currentDialog());
    reference.exec();
}

void QtEditorWindows::showHelp(std::string_view text) {
    if (helpLine_) helpLine_(text);
}

}  // namespace zelvaret
