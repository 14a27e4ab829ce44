/*
 * Checks that a field ends with a well-formed seven-character repetition part and edits its number
 * digits in place.
 */
#include "ui/presenters/RepetitionPart.h"

namespace zelvaret {

std::optional<RepetitionPart> RepetitionPart::atEndOf(std::string_view field) {
    if (field.size() < kNeutral.size()) return std::nullopt;
    const std::string_view part = field.substr(field.size() - kNeutral.size());
    if (part[0] != '*' || (part[1] != '+' && part[1] != '-')) return std::nullopt;
    for (std::size_t i = 2; i < part.size(); ++i)
        if (part[i] < '0' || part[i] > '9') return std::nullopt;
    return RepetitionPart(std::string(part));
}

// Overwrites two characters: value 5 at position 2 turns "*-01001" into "*-05001".
void RepetitionPart::setTwoDigits(std::size_t at, int value) {
    text_[at] = static_cast<char>('0' + value / 10 % 10);
    text_[at + 1] = static_cast<char>('0' + value % 10);
}

}  // namespace zelvaret
