/*
 * Fills the edit buffer through copyIntoEditBuffer() and turns its false result into a reported
 * error 9, so the calling editor needs no reporting of its own.
 */
#include "ui/presenters/PropertiesEditorLoad.h"

#include "core/AppState.h"
#include "core/ErrorReport.h"
#include "core/Selection.h"

namespace zelvaret {

namespace {

constexpr int kSubscriptOutOfRange = 9;

}  // namespace

bool loadPropertiesEditor(AppState& state, Host& host, std::string_view place) {
    if (copyIntoEditBuffer(state, EditorFields::All)) return true;
    reportError(state, host, Error{kSubscriptOutOfRange, "Subscript out of range"}, place);
    return false;
}

}  // namespace zelvaret
