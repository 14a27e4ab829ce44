#pragma once

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {

// What the main window does for the password protection. The Qt window
// implements it; tests record the calls.
class ProtectedWindow {
  public:
    virtual ~ProtectedWindow() = default;
    // Enables, disables and shows the controls and the list as given.
    virtual void applyControlStates(const ControlStates& states) = 0;
    // Hides the main window completely, or shows it again.
    virtual void setWindowHidden(bool hidden) = 0;
    virtual void minimiseWindow() = 0;
    // Back to the normal state and the window's fixed size.
    virtual void restoreWindow() = 0;
    // Opens the password window modally; true when it set PasswordAccepted.
    virtual bool runPasswordWindow() = 0;
};

// The protection's effect on the main window: applying the restrictions at
// the first activation, after every password entry and after "Secure";
// "Enter Password" (menu, Ctrl+Shift+F4, Ctrl+F4); the password asked for
// instead of a restricted edit; and keeping the window minimised.
class ProtectionController {
  public:
    ProtectionController(AppState& state, Host& host, ProtectedWindow& window);

    // An activation of the main window. The first one applies the
    // restrictions and returns true (it also ends the list's first build);
    // later ones change nothing.
    bool activated();

    void applyRestrictions();

    // "Enter Password": only while protection is on. A right password
    // switches protection off; the restrictions are applied again either way.
    void enterPassword();

    // "Secure": asks first; on Yes protection goes on and is applied.
    void secure();

    // A restricted edit command (Time, a double-click on the list) asks for
    // the password instead; a right one switches protection off and applies
    // the restrictions again. True when access was granted.
    bool unlockForEdit();

    // The window was resized into a state other than minimised. While the
    // size restriction holds it is minimised again and (except while the
    // start-up shows it) the password is asked; the right one lifts the
    // protection and restores the window.
    void windowRestored();

    // Whether a control is enabled now.
    bool isEnabled(Control control) const { return states_.isEnabled(control); }
    const ControlStates& controlStates() const { return states_; }
    bool windowHidden() const { return windowHidden_; }

    // The Properties command (and so every double-click on the list) is
    // disabled by the restrictions.
    bool editingRestricted() const;

  private:
    void grantIfAccepted(bool accepted);

    AppState& state_;
    Host& host_;
    ProtectedWindow& window_;
    ControlStates states_;
    bool activatedOnce_ = false;
    bool windowHidden_ = false;
};

}  // namespace zelvaret
