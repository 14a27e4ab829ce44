#include "ui/presenters/ErrorLine.h"

namespace zelvaret {

std::string errorLineText(const AppState& state) {
    if (state.persistentError.empty()) return {};
    return state.persistentError + std::string(kErrorLineSuffix);
}

void removeErrorMessage(AppState& state) {
    state.persistentError.clear();
    state.settings.errorMessage.clear();
}

}  // namespace zelvaret
