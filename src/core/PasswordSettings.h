#pragma once

#include <array>
#include <string>

namespace zelvaret {

// The ten entries of the password settings file (0 protection on at start,
// 1 the password, 2..8 the restrictions, 9 the password timeout).
using PasswordSettings = std::array<std::string, 10>;

}  // namespace zelvaret
