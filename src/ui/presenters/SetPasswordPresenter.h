#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/PasswordSettings.h"
#include "ui/presenters/DialogNotice.h"

namespace zelvaret {

// The Set Password dialog: the old password (when one is set), the
// new one and its retyped copy. The presenter holds the three texts, which
// boxes are enabled and where the focus goes; the view shows them after
// every call. The new password reaches the password settings in memory only
// through OK, so the password window takes it at once; nothing of a password
// is kept anywhere else.
class SetPasswordPresenter {
  public:
    enum class Box { Old, New, Retype };

    // What OK did.
    struct OkOutcome {
        bool accepted = false;               // the password was stored: close
        std::optional<DialogNotice> notice;  // refused: show this first
    };

    // Loading: the cancelling flag is clear.
    explicit SetPasswordPresenter(PasswordSettings& settings);

    // Activation: with a stored password only the Old box is open and has the
    // focus; without one the Old box is disabled, New and Retype are open,
    // the New box has the focus.
    void activated();

    // Every change of a box, typed or set from outside.
    void oldTextChanged(std::string_view text);
    void newTextChanged(std::string_view text);
    void retypeTextChanged(std::string_view text);

    // The Old box lost the focus: unless Cancel is on its way, a text that is
    // not the stored password (letter case included) is refused; the boxes
    // are emptied and the focus goes back to the Old box.
    std::optional<DialogNotice> oldBoxLeft();

    // The mouse button went down on "Cancel": the Old box's check is skipped.
    void cancelPressed() { cancelling_ = true; }

    // "Ok": checks the old password again (it may not have lost the focus),
    // then the length, the characters and the retyped copy.
    OkOutcome ok();

    bool hasStoredPassword() const;
    bool oldEnabled() const { return oldEnabled_; }
    bool newEnabled() const { return newEnabled_; }  // New and Retype, captions included
    // "Ok" waits for a new password that is not only spaces.
    bool okEnabled() const;
    const std::string& oldText() const { return old_; }
    const std::string& newText() const { return new_; }
    const std::string& retypeText() const { return retype_; }
    // Where the focus goes after the last call, if anywhere.
    std::optional<Box> focus() const { return focus_; }

    static constexpr std::size_t kMinimumLength = 5;
    static constexpr std::size_t kMaximumLength = 25;

    static std::string_view okHelp();
    static std::string_view cancelHelp();

  private:
    bool oldIsRight() const;
    DialogNotice wrongOldPassword();
    OkOutcome refuseNew(DialogNotice notice);
    void closeNewBoxes();

    PasswordSettings& settings_;
    std::string old_;
    std::string new_;
    std::string retype_;
    bool oldEnabled_ = true;
    bool newEnabled_ = true;
    bool cancelling_ = false;
    std::optional<Box> focus_;
};

}  // namespace zelvaret
