#pragma once

#include <functional>
#include <string>

#include "engine/EngineContext.h"
#include "engine/EventRunner.h"
#include "engine/TaskRunner.h"
#include "engine/TerminationQueue.h"

namespace zelvaret {

// Carries out the Multi record in AppState::runRow: checks its "Only run if"
// condition, then runs the listed records one after the other, each by its own
// runner, testing the "Cancel if" condition before each. An Event item that the
// termination queue took is waited for until the queue lets go of it.
class MultiRunner {
  public:
    // The main window's clock update, run while an Event item is waited for.
    using ClockRefresh = std::function<void()>;

    MultiRunner(const EngineContext& context, EventRunner& events, TaskRunner& tasks,
                TerminationQueue& queue, ClockRefresh refreshClock)
        : context_(context),
          events_(events),
          tasks_(tasks),
          queue_(queue),
          refreshClock_(std::move(refreshClock)) {}

    void run();

    // The line for a list item that is itself a Multi (or of no known type).
    static std::string skipLine(int itemNumber);
    // The line for a list item whose row is not in the table.
    static std::string missingRowLine(int itemNumber, int row);

  private:
    void runItem(int itemNumber, int row);
    void waitForQueue(int row);

    const EngineContext& context_;
    EventRunner& events_;
    TaskRunner& tasks_;
    TerminationQueue& queue_;
    ClockRefresh refreshClock_;
};

}  // namespace zelvaret
