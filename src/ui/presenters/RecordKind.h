#pragma once

#include <optional>
#include <string_view>

namespace zelvaret {

// The four kinds of record, told apart by the word in field 15.
enum class RecordKind { Event, Alarm, Task, Multi };

// The kind named by a type word, compared without regard to letter case as
// the main window's commands compare it; nullopt for any other word.
std::optional<RecordKind> recordKindOf(std::string_view typeWord);

// The word stored in field 15 for a kind: "Event", "Alarm", "Task", "Multi".
std::string_view typeWordOf(RecordKind kind);

}  // namespace zelvaret
