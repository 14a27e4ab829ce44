#pragma once

#include <string>

namespace zelvaret {

// A message box with an OK button that a dialog shows to refuse an input.
enum class NoticeIcon { None, Exclamation, Critical };

struct DialogNotice {
    std::string title;  // empty: the program's own name
    std::string text;   // lines separated by single LF characters
    NoticeIcon icon = NoticeIcon::None;
};

}  // namespace zelvaret
