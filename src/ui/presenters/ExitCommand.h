#pragma once

#include <functional>

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/Error.h"
#include "platform/EventPump.h"

namespace zelvaret {

// The three files Exit writes, in this order. Each writer reports its own
// failure on the error line and returns it.
struct ExitWriters {
    std::function<Status()> writeDataFile;
    std::function<Status()> writePasswordFile;
    std::function<Status()> writeSettings;
};

// Exit (the "E&xit" item and the "E&XIT" button): asks, writes the files
// when the restrictions allow it, and ends the program.
class ExitCommand {
  public:
    ExitCommand(AppState& state, Host& host, EventPump& pump, ExitWriters writers);

    // True when the program was ended.
    bool run();

  private:
    // Writes the files; false when one failed and the user chose to stay.
    bool writeFiles();

    AppState& state_;
    Host& host_;
    EventPump& pump_;
    ExitWriters writers_;
};

}  // namespace zelvaret
