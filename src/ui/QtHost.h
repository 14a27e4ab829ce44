#pragma once

#include <QPointer>
#include <functional>

#include "core/Host.h"
#include "ui/MainWindow.h"

namespace zelvaret {

struct AppState;

// The Host of the Qt program. Questions are modal message boxes (their loop
// keeps timers firing); the status and error lines are those of the main
// window. While the main window is not shown (before start-up shows it, after
// it has closed) error texts also go to standard error, so a failure at the
// very start or end is not lost.
class QtHost : public Host {
  public:
    // endProgram runs the given action; the program's default ends the
    // process at once.
    QtHost(AppState& state, MainWindow* window, std::function<void()> endProgramAction);

    bool askYesNo(std::string_view title, std::string_view text,
                  DefaultButton defaultButton) override;
    Answer askYesNoCancel(std::string_view title, std::string_view text) override;
    void setStatusLine(std::string_view text) override;
    void showErrorLine(std::string_view text) override;
    // No file picker exists yet: every request is answered as cancelled.
    std::optional<PickedFile> pickFile(const FilePickRequest& request) override;
    // A plain, non-modal box with the record's alarm text (field 16), until
    // the alarm window is built.
    void showAlarm(int row) override;
    void endProgram() override;
    void setBusy(bool busy) override;

  private:
    AppState& state_;
    QPointer<MainWindow> window_;
    std::function<void()> endProgramAction_;
    bool busy_ = false;
};

}  // namespace zelvaret
