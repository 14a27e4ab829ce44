/*
 * Turns an alarm's style code into three independent switches, and steps a colour index round a
 * cycle of six for the flashing text.
 */
#include "engine/AlarmStyle.h"

#include "core/NumberText.h"

namespace zelvaret {

AlarmStyle AlarmStyle::fromCode(int code) {
    switch (code) {
        case 1:
            // The values stand in the order of the struct's members: flashing, looping wave, on
            // top.
            return {false, false, false};
        case 2:
            return {true, false, false};
        case 3:
            return {false, true, false};
        case 7:
            return {true, true, false};
        case 0:
            return {false, false, true};
        case 4:
            return {true, false, true};
        case 5:
            return {false, true, true};
        case 6:
            return {true, true, true};
        default:
            // An unknown code switches nothing on, unlike code 0, which keeps the window on top.
            return {};
    }
}

AlarmStyle AlarmStyle::fromField(std::string_view text) {
    return fromCode(leadingInteger(text));
}

Rgb alarmColour(int index) {
    switch (index) {
        case 1:
            return {250, 0, 0};
        case 2:
            return {250, 250, 0};
        case 3:
            return {250, 250, 250};
        case 4:
            return {0, 250, 250};
        case 5:
            return {0, 0, 250};
        default:
            // Index 6 lands here, as does a number outside the cycle.
            return {0, 0, 0};
    }
}

int nextAlarmColourIndex(int index) {
    return index >= 6 ? 1 : index + 1;
}

}  // namespace zelvaret
