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

    // The main window, once it exists (the engine is built before it).
    void setWindow(MainWindow* window) { window_ = window; }
    // The alarm window: shows the alarm of a row without waiting for it.
    // Until one is set, an alarm shows its text in a plain box.
    void setAlarmShower(std::function<void(int row)> shower) { alarmShower_ = std::move(shower); }

    bool askYesNo(std::string_view title, std::string_view text,
                  DefaultButton defaultButton) override;
    Answer askYesNoCancel(std::string_view title, std::string_view text) override;
    void setStatusLine(std::string_view text) override;
    void showErrorLine(std::string_view text) override;
    // The data file picker: Qt's file dialog on the data file's directory,
    // showing "*.dat" files first.
    std::optional<PickedFile> pickFile(const FilePickRequest& request) override;
    void showAlarm(int row) override;
    void endProgram() override;
    void setBusy(bool busy) override;

  private:
    AppState& state_;
    QPointer<MainWindow> window_;
    std::function<void()> endProgramAction_;
    std::function<void(int)> alarmShower_;
    bool busy_ = false;
};

}  // namespace zelvaret
