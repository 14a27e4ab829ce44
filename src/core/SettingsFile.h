#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

struct AppState;
class Host;

inline constexpr std::string_view kSettingsFileName = "zelvaret.ini";
inline constexpr std::string_view kSettingsSection = "zelvaret";
// A settings file larger than this is not read (and not written over).
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;

// settingsDir (appDir when that is empty) + "zelvaret.ini".
std::string settingsFilePath(const AppState& state);

// Reads the 14 keys of section "zelvaret" into state.settings, in the order of
// docs/FILE_FORMATS.md: a missing key takes its default, "CheckFreq" is held
// between 100 and 1000. "DataFilePath" and "DataFileName" become the current
// data file (state.dataFileDir, state.dataFileName) and "ErrorMessage" the
// persistent error text. A missing file gives every default. A file that
// cannot be read gives every default too, and its error becomes the persistent
// error text (" ... In Sub GetSetup"), shown on the error line and returned.
Status getSetup(AppState& state, Host& host);

// Writes the keys back in their order: the current data file only while
// commandLineDataFile is empty, "StopHelp" never. The live values are taken
// for the data file (dataFileDir, dataFileName) and for "ErrorMessage"
// (persistentError); the rest from state.settings. Every other line of the
// file is kept. The file is replaced atomically; a file that exists but cannot
// be read is not replaced. A failure becomes the persistent error text
// (" ... In Sub WriteSetup"), is shown on the error line and returned.
Status writeSetup(AppState& state, Host& host);

}  // namespace zelvaret
