#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "core/PasswordSettings.h"
#include "platform/Error.h"

namespace zelvaret {

// One check box of Password Options: the entry it writes the moment it is
// clicked, and what it writes checked and unchecked.
struct PasswordOptionBox {
    std::string_view caption;
    int entry;
    std::string_view checkedValue;
    std::string_view uncheckedValue;
    std::string_view help;
};

// The Password Options dialog: the restrictions, protection at
// start-up and the password timeout. Every change goes into the password
// settings in memory at once; OK also writes the password settings file.
// Closing the dialog any other way leaves the changes in memory, for the
// write at exit.
class PasswordOptionsPresenter {
  public:
    // Writes the whole password settings file (PasswordStore::writePasswordFile).
    using PasswordWriter = std::function<Status(const PasswordSettings&)>;

    // Opening: the timeout entry becomes the choice the list shows, so an
    // entry that is none of the four becomes "4".
    PasswordOptionsPresenter(AppState& state, Host& host, PasswordWriter write);

    static constexpr int kRestrictionBoxCount = 7;
    static constexpr int kBoxCount = 8;
    // The check boxes in the order they are shown: the seven restrictions of
    // the "RESTRICTIONS" frame, then protection at start-up in "OPTIONS".
    static const std::array<PasswordOptionBox, kBoxCount>& boxes();

    // Checked when the entry holds exactly the value that checking writes.
    bool isChecked(int box) const;
    void boxClicked(int box, bool checked);

    static const std::array<std::string_view, 4>& timeoutChoices();
    int timeoutSelection() const;
    void timeoutChosen(int position);

    // OK: writes the password settings file. A failure is reported on the
    // error line (and becomes the persistent error text) and returned: the
    // dialog stays open, since nothing was saved.
    Status ok();

  private:
    PasswordSettings& settings_;
    AppState& state_;
    Host& host_;
    PasswordWriter write_;
};

}  // namespace zelvaret
