#pragma once

#include <string>
#include <string_view>

#include "core/AppState.h"

namespace zelvaret {

// The suffix that follows the persistent error text on the error line.
inline constexpr std::string_view kErrorLineSuffix = " ->Double click to remove this message<-";

// The error line's text for an error text: the text followed by the suffix,
// or empty when there is no error.
std::string errorLineTextFor(std::string_view error);
// The error line's text for the persistent error.
std::string errorLineText(const AppState& state);

// A double-click on the error line removes the message: from the line and
// from the persistent error text (and so from "ErrorMessage" at the next
// settings write).
void removeErrorMessage(AppState& state);

}  // namespace zelvaret
