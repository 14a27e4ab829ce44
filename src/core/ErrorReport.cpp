/*
 * Turns an error into one line of text, stored in the state before the host shows that stored
 * copy, so both carry the same words.
 */
#include "core/ErrorReport.h"

#include "core/AppState.h"
#include "core/Host.h"

namespace zelvaret {

std::string errorText(const Error& error, std::string_view place) {
    std::string text = " Error #" + std::to_string(error.number) + " " + error.description;
    text += ' ';
    text += place;
    return text;
}

void reportError(AppState& state, Host& host, const Error& error, std::string_view place) {
    state.persistentError = errorText(error, place);
    host.showErrorLine(state.persistentError);
}

}  // namespace zelvaret
