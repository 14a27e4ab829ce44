#pragma once

#include <QPointer>
#include <functional>

#include "core/Host.h"
#include "ui/MainWindow.h"
#include "ui/windows/MessageBoxes.h"

namespace zelvaret {

struct AppState;
class Platform;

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

    // The main window, once it exists (the engine is built before it).
    void setWindow(MainWindow* window) { window_ = window; }
    // The alarm window: shows the alarm of a row without waiting for it.
    // Until one is set, an alarm shows its text in a plain box.
    void setAlarmShower(std::function<void(int row)> shower) { alarmShower_ = std::move(shower); }
    // The sound backend, for the test playback of the wave file picker.
    // Until one is set, the right button on its file list plays nothing.
    void setPlatform(Platform* platform) { platform_ = platform; }

    bool askYesNo(std::string_view title, std::string_view text,
                  DefaultButton defaultButton) override;
    Answer askYesNoCancel(std::string_view title, std::string_view text) override;
    void setStatusLine(std::string_view text) override;
    void showErrorLine(std::string_view text) override;
    // The program's own file picker (PickerDialog), with the normal pointer
    // while it is open. Directories are read with a bound of two seconds, so
    // a dead network mount cannot freeze the window.
    std::optional<PickedFile> pickFile(const FilePickRequest& request) override;
    void showAlarm(int row) override;
    void endProgram() override;
    void setBusy(bool busy) override;

  private:
    AppState& state_;
    QPointer<MainWindow> window_;
    std::function<void()> endProgramAction_;
    std::function<void(int)> alarmShower_;
    Platform* platform_ = nullptr;
    QtMessageBoxes boxes_;
    bool busy_ = false;
};

}  // namespace zelvaret
