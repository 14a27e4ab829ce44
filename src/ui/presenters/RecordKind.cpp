/*
 * Translates between record kinds and their type words through one table, so both directions stay
 * in step. "ALARM" gives Alarm and an unknown word nullopt; a kind outside the table falls back to
 * "Event".
 */
#include "ui/presenters/RecordKind.h"

#include <array>
#include <utility>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

constexpr std::array<std::pair<RecordKind, std::string_view>, 4> kTypeWords{{
    {RecordKind::Event, "Event"},
    {RecordKind::Alarm, "Alarm"},
    {RecordKind::Task, "Task"},
    {RecordKind::Multi, "Multi"},
}};

}  // namespace

std::optional<RecordKind> recordKindOf(std::string_view typeWord) {
    for (const auto& [kind, word] : kTypeWords)
        if (equalsIgnoreCase(typeWord, word)) return kind;
    return std::nullopt;
}

std::string_view typeWordOf(RecordKind kind) {
    for (const auto& [candidate, word] : kTypeWords)
        if (candidate == kind) return word;
    return "Event";
}

}  // namespace zelvaret
