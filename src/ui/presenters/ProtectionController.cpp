/*
 * Keeps the main window in step with the password protection. Commands change the protection flag
 * in the shared AppState and then run applyRestrictions(), which has restrictionsFor() work out
 * the control states, stores them and passes them to the window. The stored states answer later
 * queries, so a flag changed elsewhere shows here only after the next applyRestrictions().
 */
#include "ui/presenters/ProtectionController.h"

namespace zelvaret {

namespace {

constexpr std::string_view kSecureTitle = "Enable Password Protection";
constexpr std::string_view kSecureText =
    "Are you SURE?  Selecting \"YES\" will immediately enable the password protection options "
    "specified in the \"Password Options\" dialog.";

}  // namespace

ProtectionController::ProtectionController(AppState& state, Host& host, ProtectedWindow& window)
    : state_(state), host_(host), window_(window) {
    // ControlStates starts with the controls off, so without this fill isEnabled() would report
    // them disabled until the first activation.
    states_.enabled.fill(true);
}

bool ProtectionController::activated() {
    host_.setBusy(false);
    if (activatedOnce_) return false;
    activatedOnce_ = true;
    applyRestrictions();
    return true;
}

void ProtectionController::applyRestrictions() {
    states_ = restrictionsFor(state_.passwordSettings, state_.protectionActive, windowHidden_);
    if (states_.keepMinimised) window_.minimiseWindow();
    window_.applyControlStates(states_);
    switch (states_.visibility) {
        case WindowVisibilityChange::Hide:
            // Set before the window call and passed to the next restrictionsFor(), which then asks
            // for no second Hide.
            windowHidden_ = true;
            window_.setWindowHidden(true);
            break;
        case WindowVisibilityChange::Show:
            windowHidden_ = false;
            window_.setWindowHidden(false);
            break;
        case WindowVisibilityChange::None:
            break;
    }
}

void ProtectionController::grantIfAccepted(bool accepted) {
    if (accepted) state_.protectionActive = false;
}

void ProtectionController::enterPassword() {
    if (!state_.protectionActive) return;
    grantIfAccepted(window_.runPasswordWindow());
    applyRestrictions();
}

void ProtectionController::secure() {
    if (!host_.askYesNo(kSecureTitle, kSecureText, DefaultButton::No)) return;
    state_.protectionActive = true;
    applyRestrictions();
}

bool ProtectionController::unlockForEdit() {
    const bool accepted = window_.runPasswordWindow();
    if (!accepted) return false;
    grantIfAccepted(accepted);
    applyRestrictions();
    return true;
}

void ProtectionController::windowRestored() {
    if (!state_.protectionActive || restrictionAllows(state_.passwordSettings, passwordEntry::Size))
        return;
    window_.minimiseWindow();
    if (state_.startUpShowing) return;
    if (!window_.runPasswordWindow()) return;
    // The flag must be off before restoreWindow(); otherwise the resize it causes would meet the
    // size restriction again and minimise the window.
    grantIfAccepted(true);
    applyRestrictions();
    window_.restoreWindow();
}

bool ProtectionController::editingRestricted() const {
    return !states_.isEnabled(Control::EventProperties);
}

}  // namespace zelvaret
