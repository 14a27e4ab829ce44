#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Settings.h"
#include "ui/presenters/DialogNotice.h"

namespace zelvaret {

// The Set Password Message dialog: the warning the password
// window shows first ("PwdMessage1") and the one it shows after a wrong
// password ("PwdMessage2"). OK takes both into the settings in memory; they
// reach the settings file with its next write. A message the settings file
// cannot give back as it was (a line break, or more than its 127 characters)
// is refused and nothing changes.
class PasswordMessagePresenter {
  public:
    enum class Message { Warning, BadPassword };

    struct OkOutcome {
        bool accepted = false;
        std::optional<DialogNotice> notice;  // refused: show it
        Message refused = Message::Warning;  // the box that gets the focus back
    };

    // Loading: the boxes start with the current messages.
    explicit PasswordMessagePresenter(const Settings& settings);

    const std::string& text(Message message) const;
    // Every change of a box, typed or set from outside.
    void textChanged(Message message, std::string_view text);

    OkOutcome ok(Settings& settings) const;

    // The help text of both boxes, and of the two buttons.
    static std::string_view boxHelp();
    static std::string_view okHelp();
    static std::string_view cancelHelp();

  private:
    std::optional<DialogNotice> refusal(Message message) const;

    std::string warning_;
    std::string badPassword_;
};

}  // namespace zelvaret
