#pragma once

#include <string>

namespace zelvaret::testing {

// The display of Xvfb with openbox that OpenboxTestMain.cpp starts for the
// tests of a window on a real X server; empty while the tests are only listed.
extern std::string displayName;

}  // namespace zelvaret::testing
