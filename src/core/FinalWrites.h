#pragma once

#include <functional>
#include <string>

#include "platform/Error.h"

namespace zelvaret {

struct AppState;

// The writes of a program that ends without asking anybody: the last window
// has gone, the session ends (SIGTERM, SIGHUP, the X connection breaks), or
// a session manager asks for the state to be saved.
struct FinalWriteSteps {
    // Each writer reports its own failure (it becomes the persistent error
    // text) and returns it.
    std::function<Status()> writeSettings;
    std::function<Status()> writeDataFile;
    std::function<Status()> writePasswordFile;
    // Tells a failure where it is seen with no window left: standard error,
    // and the activity log while logging is on.
    std::function<void(const std::string& text)> tell;
};

// Writes the settings, the data file and the password settings, in this
// order. Each failure is told (the persistent error text it left). When the
// data file or the password settings fail after the settings were written,
// the settings are written once more, so that "ErrorMessage" holds the
// failure and the next start shows it. True when every write succeeded.
bool runFinalWrites(AppState& state, const FinalWriteSteps& steps);

// Runs writes when the process ends through exit() before they have run any
// other way: Qt and Xlib end the program with exit() when the connection to
// the X server breaks, and nothing else would write the files then. One
// object per process; the writes run at most once.
class FinalWritesAtExit {
  public:
    explicit FinalWritesAtExit(std::function<void()> writes);
    ~FinalWritesAtExit();
    FinalWritesAtExit(const FinalWritesAtExit&) = delete;
    FinalWritesAtExit& operator=(const FinalWritesAtExit&) = delete;

    // The final writes have run another way (or must not run): exit() then
    // writes nothing.
    void disarm();

  private:
    std::function<void()> writes_;
};

}  // namespace zelvaret
