#pragma once

#include <string>

#include "engine/EngineContext.h"
#include "engine/KeystrokeSender.h"
#include "engine/TerminationQueue.h"

namespace zelvaret {

// The maximum run time of an Event in seconds from field 8 (minutes): 60 when
// the field is empty, 0 (no limit, and so no Reload program) for "00".
int maximumRunSeconds(const std::string& maxRunMinutes);

// Carries out the Event record in AppState::runRow: asks a named window to
// close (answering its question with the exit keystrokes), starts the program
// or opens the document, finds its window, sends it keystrokes, and hands it to
// the termination queue when the record limits its run time. Every step is
// logged; failures go to the error line and the run goes on.
class EventRunner {
  public:
    EventRunner(const EngineContext& context, TerminationQueue& queue)
        : context_(context), queue_(queue) {}

    void run();

  private:
    struct Run;

    void closeNamedWindow(Run& run);
    void startProgram(Run& run);
    void startDocument(Run& run);
    void findProgramWindow(Run& run);
    bool reportStart(Run& run);
    SendOutcome sendKeystrokes(Run& run);
    void queueProgram(Run& run);
    void finish(Run& run);
    void fail(const Run& run, const Error& error);

    const EngineContext& context_;
    TerminationQueue& queue_;
};

}  // namespace zelvaret
