#pragma once

#include <string>

namespace zelvaret {

// Where the user's manual (manual.html) is: beside the executable, in the
// installed documentation folder next to it (../share/doc/zelvaret), or in
// the source tree the program was built from. Empty when none exists.
std::string findManual(const std::string& executableDir);

}  // namespace zelvaret
