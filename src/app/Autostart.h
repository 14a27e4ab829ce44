#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/FilePlaces.h"

namespace zelvaret {

// The desktop's autostart entry that starts the program with the session:
// $XDG_CONFIG_HOME/autostart/<application id>.desktop.

// The path of the entry, for a configuration directory that ends in the
// separator.
std::string autostartEntryPath(const std::string& configHome);

// The Exec value that starts program (an absolute path) with no arguments,
// quoted and escaped as desktop entries require.
std::string desktopExecValue(const std::string& program);

// The whole entry that starts program.
std::string autostartEntry(const std::string& program);

// "--autostart on" writes the entry for program, "off" removes it, and an
// empty choice says whether it is there and what it starts. Prints what it
// did on out, failures on err. Returns the exit code: 0 done, 1 failed, 2 an
// unknown choice.
int runAutostartOption(std::string_view choice, const StartupPlaces& places,
                       const std::string& program, std::ostream& out, std::ostream& err);

}  // namespace zelvaret
