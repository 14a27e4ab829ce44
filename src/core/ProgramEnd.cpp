#include "core/ProgramEnd.h"

#include <utility>

namespace zelvaret {

ProgramEnd::ProgramEnd(AppState& state, EndingSteps steps)
    : state_(state), steps_(std::move(steps)) {}

void ProgramEnd::mainWindowLoaded() {
    if (stage_ == Stage::Starting) stage_ = Stage::Running;
}

void ProgramEnd::end(Ending ending) {
    if (stage_ != Stage::Running) {
        // Before the main window has loaded, or after the program has ended
        // one way already: the start-up's own steps decide what is written.
        if (ending == Ending::LastWindowClosed) steps_.stopScheduler();
        if (ending == Ending::SessionEnds) steps_.endEventLoop();
        if (ending == Ending::TimedExit) steps_.endProcess();
        return;
    }
    switch (ending) {
        case Ending::LastWindowClosed:
            stage_ = Stage::Ended;
            steps_.stopScheduler();
            return;
        case Ending::SessionEnds:
            stage_ = Stage::Ended;
            steps_.stopScheduler();
            writeFinalFiles();
            steps_.endProcess();
            return;
        case Ending::ConnectionLost:
            stage_ = Stage::Ended;
            writeFinalFiles();
            return;
        case Ending::SessionSave:
            writeFinalFiles();
            return;
        case Ending::TimedExit:
            stage_ = Stage::Ended;
            steps_.endProcess();
            return;
    }
}

void ProgramEnd::writeFinalFiles() {
    (void)runFinalWrites(state_, steps_.writes);  // each failure is told and kept
}

}  // namespace zelvaret
