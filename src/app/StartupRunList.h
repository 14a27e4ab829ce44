#pragma once

#include <functional>

#include "core/AppState.h"
#include "core/Host.h"
#include "platform/Error.h"
#include "platform/EventPump.h"
#include "scheduler/RecordRunners.h"

namespace zelvaret {

// The "/R" switch's run list, carried out while the main window loads. Each
// entry is a record number counting from 1. An Event, Task or Multi record
// that asks for a confirmation (field 29 "T") runs only on Yes; an Alarm is
// shown without a question and without waiting for it; other types do
// nothing. After every entry, whether it ran or not, the list waits one
// second while events keep being processed. EditInProgress is held on
// throughout, so no record falls due meanwhile.
//
// A number that names no row stops the list there: the Error says so, and
// the caller reports it as a load error.
struct StartupRunListParts {
    AppState& state;
    Host& host;
    RecordRunners& runners;
    EventPump& pump;
    std::function<void(double seconds)> wait;  // waitSeconds
};
Status runStartupList(const StartupRunListParts& parts);

}  // namespace zelvaret
