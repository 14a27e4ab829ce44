#pragma once

#include <optional>
#include <string>

#include "core/AppState.h"
#include "core/EventRecord.h"
#include "platform/Platform.h"

namespace zelvaret {

// What the conditions of a Multi record read from the world.
struct ConditionWorld {
    Platform& platform;
    const AppState& state;  // appDir (disk space) and the persistent error text
};

// The "Only run if" condition (fields 14, 10, 11, 12, 1, 13, 16).
struct RunIfResult {
    bool holds = false;
    // The text for the "Condition " log line; nullopt for a code outside the table.
    std::optional<std::string> text;
};
RunIfResult evaluateRunIf(const EventRecord& multi, ConditionWorld world);

// The "Cancel if" condition (fields 27, 28, 18, 19, 2, 21, 20): the reason
// text when it holds, nullopt when it does not.
std::optional<std::string> evaluateCancelIf(const EventRecord& multi, ConditionWorld world);

// An operand that names nothing: empty, or the lone directory separator that
// an empty directory becomes (a record written on Windows holds "\\").
bool conditionOperandUnspecified(const std::string& text);

// A file check of the conditions: the directory listing of dir + name holds
// an entry equal to name, ignoring case; and, for the "contains" form, one of
// its lines holds the text (case-sensitive; an empty text matches a first line).
bool fileListed(const std::string& dir, const std::string& name);
bool fileContains(const std::string& dir, const std::string& name, const std::string& text);

}  // namespace zelvaret
