/*
 * Builds the error line's text and clears the error behind it.
 */
#include "ui/presenters/ErrorLine.h"

namespace zelvaret {

std::string errorLineTextFor(std::string_view error) {
    // Without this, no error would still show the suffix.
    if (error.empty()) return {};
    return std::string(error) + std::string(kErrorLineSuffix);
}

std::string errorLineText(const AppState& state) {
    return errorLineTextFor(state.persistentError);
}

void removeErrorMessage(AppState& state) {
    state.persistentError.clear();
    state.settings.errorMessage.clear();
}

}  // namespace zelvaret
