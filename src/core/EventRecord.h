#pragma once

#include <array>
#include <string>

namespace zelvaret {

inline constexpr int kFieldCount = 30;

// One scheduled record: 30 text fields whose meaning depends on the type in
// field 15 ("Event", "Alarm", "Task" or "Multi"). See docs/FILE_FORMATS.md.
using EventRecord = std::array<std::string, kFieldCount>;

// Field numbers that are read in many places.
namespace field {
inline constexpr int Description = 0;
inline constexpr int ProgramDir = 1;
inline constexpr int ProgramFile = 2;
inline constexpr int CommandLine = 3;
inline constexpr int Keystrokes = 4;
inline constexpr int DayCode = 5;
inline constexpr int Hour = 6;
inline constexpr int Minute = 7;
inline constexpr int MaxRunMinutes = 8;
inline constexpr int Enabled = 9;
inline constexpr int CloseWindowTitle = 10;
inline constexpr int ReloadFile = 11;
inline constexpr int ReloadDir = 12;
inline constexpr int KeyDelay = 13;
inline constexpr int Style = 14;
inline constexpr int Type = 15;
inline constexpr int AlarmText = 16;
inline constexpr int PlayWave = 17;
inline constexpr int WaveFile = 18;
inline constexpr int WaveDir = 19;
inline constexpr int ExitKeystrokes = 20;
inline constexpr int ReloadDelay = 21;
inline constexpr int Second = 22;
inline constexpr int WorkingDir = 23;
inline constexpr int ScheduleMode = 24;
inline constexpr int DateCode = 25;
inline constexpr int TaskFunction = 26;
inline constexpr int TaskArgument = 27;
inline constexpr int TargetWindow = 28;
inline constexpr int AskFirst = 29;
}  // namespace field

// The record that Add inserts.
EventRecord blankRecord();
// The record that Clear leaves: a blank record without its description.
EventRecord clearedRecord();

}  // namespace zelvaret
