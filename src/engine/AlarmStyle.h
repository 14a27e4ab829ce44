#pragma once

#include <string_view>

namespace zelvaret {

// What an alarm's style code (field 14) asks for. The codes are those of the
// alarm editor: 1 "Simple", 2 "Flashing", 3 "Loop Wave", 7 "Flash/Loop Wave",
// 0 "Always On Top", 4 "OnTop/Flash", 5 "OnTop/Loop Wave", 6 "OnTop/Flash/Loop".
struct AlarmStyle {
    bool flashing = false;
    bool loopingWave = false;
    bool onTop = false;

    static AlarmStyle fromCode(int code);
    // The field as text; an empty or unreadable field reads as 0.
    static AlarmStyle fromField(std::string_view text);
};

// A text colour of the flashing alarm.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The text colour for a colour index 1 to 6 (red, yellow, white, cyan, blue,
// black), and the index after one (6 is followed by 1).
Rgb alarmColour(int index);
int nextAlarmColourIndex(int index);

}  // namespace zelvaret
