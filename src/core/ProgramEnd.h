#pragma once

#include <functional>

#include "core/FinalWrites.h"

namespace zelvaret {

struct AppState;

// The ways the running program ends or is asked to keep its state.
enum class Ending {
    // The last window has gone: the event loop ends and the start-up writes
    // the files after it (runMain).
    LastWindowClosed,
    // SIGTERM or SIGHUP: the desktop session ends.
    SessionEnds,
    // The process ends through exit() (Qt and Xlib end the program so when
    // the connection to the X server breaks).
    ConnectionLost,
    // A session manager asks for the state to be saved; the program goes on.
    SessionSave,
    // The "/X" switch's wait is over: the program ends, writing nothing.
    TimedExit,
};

// What the program does to end; the program wires the real scheduler, event
// loop and process, the tests record the calls.
struct EndingSteps {
    // The settings, the data file and the password settings, each reporting
    // its own failure, and the telling of a failure (runFinalWrites).
    FinalWriteSteps writes;
    // The scheduler's tick stops (before any final write).
    std::function<void()> stopScheduler;
    // The event loop ends as if the last window had closed; the start-up's
    // own steps, its final writes among them, follow.
    std::function<void()> endEventLoop;
    // The process ends at once (the program's never returns).
    std::function<void()> endProcess;
};

// Decides which files are written at which ending. Before the main window
// has loaded the table does not yet hold the data file that was read, so
// nothing is written then: a session's end only ends the event loop, and
// the start-up finishes its steps. From the main window's load on:
// - the last window's close stops the tick; the start-up writes the files;
// - the session's end stops the tick, writes the files and ends the process
//   (a record that runs and waits would otherwise keep the loop from ending);
// - a lost connection writes the files (the process is ending anyway);
// - a session save writes the files and the program goes on;
// - the "/X" exit ends the process and writes nothing.
// Each set of final writes is runFinalWrites: every failure is told and the
// others still run. Once the program has ended one way, a later ending
// writes nothing more (an exit() after the session's writes, say).
class ProgramEnd {
  public:
    ProgramEnd(AppState& state, EndingSteps steps);

    // The main window has loaded with the files that were read.
    void mainWindowLoaded();
    void end(Ending ending);

  private:
    enum class Stage { Starting, Running, Ended };

    void writeFinalFiles();

    AppState& state_;
    EndingSteps steps_;
    Stage stage_ = Stage::Starting;
};

}  // namespace zelvaret
