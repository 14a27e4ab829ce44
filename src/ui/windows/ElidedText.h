#pragma once

#include <string_view>

class QLabel;

namespace zelvaret {

// Shows a text that may be longer than the label's room cut with an
// ellipsis; the whole text becomes the label's tooltip and accessible
// description. For labels that show record data (a description, a title).
void setElidedText(QLabel* label, std::string_view text);

}  // namespace zelvaret
