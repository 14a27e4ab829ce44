/*
 * Makes a directory text ready to have a file name appended.
 */
#include "core/PathText.h"

namespace zelvaret {

std::string& addBackslash(std::string& text) {
    if (text.empty() || text.back() != kDirSeparator) text.push_back(kDirSeparator);
    return text;
}

}  // namespace zelvaret
