/*
 * Edits the password settings in place through a table of check boxes and a list of timeouts.
 * settings_ refers to the entries inside the shared state, so boxClicked and timeoutChosen take
 * effect at once and there is no draft to discard. kBoxes ties each box position to its entry and
 * its two values. ok() passes the whole set to the writer and reports a failure.
 */
#include "ui/presenters/PasswordOptionsPresenter.h"

#include "core/ErrorReport.h"
#include "ui/presenters/Restrictions.h"

namespace zelvaret {

namespace {

// The position in this table is the box number that isChecked and boxClicked receive, so
// reordering the rows means reordering the boxes in the view as well.
constexpr std::array<PasswordOptionBox, PasswordOptionsPresenter::kBoxCount> kBoxes{{
    {" Disable all file commands", passwordEntry::File, "DisFile", "AlwFile",
     "Keeps user from opening or saving event data files"},
    {" Disable all edit commands", passwordEntry::Edit, "DisEdit", "AlwEdit",
     "Keeps user from editing event data."},
    {" Disable run (now) event", passwordEntry::Run, "DisRun", "AlwRun",
     "Disables manual event execution (events still run on timer)"},
    {" Hide event list", passwordEntry::ShowData, "HidData", "ShoData",
     "Makes event list invisible.  Should be used in combination with other restrictions."},
    {" Stay minimized", passwordEntry::Size, "DisSize", "AlwSize",
     "Keeps Zelvaret in iconized form until the password is entered."},
    {" Disable Exit", passwordEntry::Exit, "DisExit", "AlwExit",
     "Keeps user from exiting Zelvaret (ctl+alt+del not disabled)"},
    {" Make Invisible", passwordEntry::ShowWindow, "HidIcon", "ShoIcon",
     "Makes Zelvaret completely invisible!  There is NO way to access Zelvaret once this is "
     "done.  This is never recommended, and only provided for extreme security needs."},
    {" Enable protection on Startup", passwordEntry::ProtectAtStart, "True", "False",
     "If checked, restrictions above are implemented immediately when Zelvaret is launched"},
}};

constexpr std::array<std::string_view, 4> kTimeoutChoices{"4", "8", "12", "16"};

bool isBox(int box) {
    return box >= 0 && box < PasswordOptionsPresenter::kBoxCount;
}

}  // namespace

PasswordOptionsPresenter::PasswordOptionsPresenter(AppState& state, Host& host,
                                                   PasswordWriter write)
    : settings_(state.passwordSettings), state_(state), host_(host), write_(std::move(write)) {
    // Writes to the shared settings on construction, before the user does anything. The entry is
    // compared as text, so "12" stays as it is, while "08" or "10" becomes "4".
    timeoutChosen(timeoutSelection());
}

const std::array<PasswordOptionBox, PasswordOptionsPresenter::kBoxCount>&
PasswordOptionsPresenter::boxes() {
    return kBoxes;
}

bool PasswordOptionsPresenter::isChecked(int box) const {
    // isBox has to come first, as it guards the index. The comparison is exact, so a value that
    // differs only in letter case shows as unchecked.
    return isBox(box) && settings_[kBoxes[box].entry] == kBoxes[box].checkedValue;
}

void PasswordOptionsPresenter::boxClicked(int box, bool checked) {
    if (!isBox(box)) return;
    const PasswordOptionBox& rule = kBoxes[box];
    settings_[rule.entry] = checked ? rule.checkedValue : rule.uncheckedValue;
}

const std::array<std::string_view, 4>& PasswordOptionsPresenter::timeoutChoices() {
    return kTimeoutChoices;
}

int PasswordOptionsPresenter::timeoutSelection() const {
    const std::string& entry = settings_[passwordEntry::Timeout];
    // Starts at 1 because position 0 is also the answer when nothing matches; "16" gives 3.
    for (int position = 1; position < static_cast<int>(kTimeoutChoices.size()); ++position) {
        if (entry == kTimeoutChoices[position]) return position;
    }
    return 0;  // "4" for anything else, empty included
}

void PasswordOptionsPresenter::timeoutChosen(int position) {
    if (position < 0 || position >= static_cast<int>(kTimeoutChoices.size())) return;
    settings_[passwordEntry::Timeout] = kTimeoutChoices[position];
}

Status PasswordOptionsPresenter::ok() {
    // Calling an empty std::function would throw, so a missing writer becomes an ordinary error
    // and is reported like a failed write. Either way the changes stay in memory.
    Status written = write_ ? write_(settings_) : Status(Error{0, "No password settings file"});
    if (!written) reportError(state_, host_, written.error(), "In Sub WritePasswordFile");
    return written;
}

}  // namespace zelvaret
