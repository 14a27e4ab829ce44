#pragma once

#include <string_view>

namespace zelvaret {

struct AppState;
class Host;

// A property editor's opening: copies all 30 fields of the selected record
// into the edit buffer. When no record is selected the copy fails as an
// index out of range does: error 9 becomes the persistent error text and goes
// to the error line with the editor's place (" In Task Editor Load" ...), and
// the editor goes on with the buffer as it stands. False in that case.
bool loadPropertiesEditor(AppState& state, Host& host, std::string_view place);

}  // namespace zelvaret
