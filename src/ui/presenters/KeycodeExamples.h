#pragma once

#include <string>

namespace zelvaret {

// The text of the Keycode Examples window: worked examples of keystroke
// texts, paragraph after paragraph, each separated from the next by an empty
// line (CR LF CR LF), with no line end after the last.
std::string keycodeExamplesText();

}  // namespace zelvaret
