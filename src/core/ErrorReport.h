#pragma once

#include <string>
#include <string_view>

#include "platform/Error.h"

namespace zelvaret {

struct AppState;
class Host;

// The text a trapped handler reports: " Error #", the number, a space, the
// description, a space and the place ("In Sub GetSetup", "In Sub Main" ...).
std::string errorText(const Error& error, std::string_view place);

// Makes the error the persistent error text and shows it on the error line.
void reportError(AppState& state, Host& host, const Error& error, std::string_view place);

}  // namespace zelvaret
