#pragma once

#include <string>
#include <vector>

#include "core/EventTable.h"
#include "engine/RecordFacts.h"

namespace zelvaret {

// What keeps a record from doing what it says when it runs, its schedule
// aside: for an Event the program, working directory, document and Reload
// program it names and its keystrokes; for an Alarm its wave file; for a Task
// its function, settings panel and keystrokes; for a Multi its list and its
// condition files. Each finding is one text ("program \"/opt/x\" does not
// exist"), appended to out in the order the runner meets them. The record is
// checked whether it is switched on or not; the caller decides.
void checkRecordActions(const EventTable& table, int row, RecordFacts& facts,
                        std::vector<std::string>& out);

}  // namespace zelvaret
