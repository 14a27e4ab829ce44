/*
 * Holds the two password messages as drafts while their dialog is open. The constructor copies
 * them from the settings, and textChanged replaces a draft without checking it. ok() runs refusal
 * on both drafts and writes them back only when neither is refused, so the settings never receive
 * just one of the pair.
 */
#include "ui/presenters/PasswordMessagePresenter.h"

#include "core/IniFile.h"
#include "core/TextCodec.h"

namespace zelvaret {

namespace {

std::string_view messageName(PasswordMessagePresenter::Message message) {
    return message == PasswordMessagePresenter::Message::Warning ? "warning message"
                                                                 : "bad password message";
}

DialogNotice messageNotice(std::string text) {
    return {"Set Password Message", std::move(text), NoticeIcon::Exclamation};
}

}  // namespace

PasswordMessagePresenter::PasswordMessagePresenter(const Settings& settings)
    : warning_(settings.pwdMessage1), badPassword_(settings.pwdMessage2) {}

const std::string& PasswordMessagePresenter::text(Message message) const {
    return message == Message::Warning ? warning_ : badPassword_;
}

void PasswordMessagePresenter::textChanged(Message message, std::string_view text) {
    (message == Message::Warning ? warning_ : badPassword_) = text;
}

std::optional<DialogNotice> PasswordMessagePresenter::refusal(Message message) const {
    const std::string& value = text(message);
    // Copied into a string because a string_view cannot be joined with + to the literals below.
    const std::string name(messageName(message));
    // The settings file keeps a value on one line (a line break would be
    // dropped) and reads back at most its first 127 characters.
    if (value.find_first_of("\r\n") != std::string::npos) {
        return messageNotice("The " + name +
                             " has a line break.  The settings file keeps each message on one "
                             "line, please remove the line breaks.");
    }
    // Counted in characters, not bytes, so accented letters do not use up the limit faster. With
    // the limit of 127, a text of 127 passes and one of 128 is refused. A text that also has a
    // line break has already been refused for that.
    const std::size_t length = characterCount(value);
    if (length > kProfileValueMaxCharacters) {
        return messageNotice("The " + name + " has " + std::to_string(length) +
                             " characters.  The settings file keeps at most " +
                             std::to_string(kProfileValueMaxCharacters) +
                             ", please shorten the message.");
    }
    return std::nullopt;
}

PasswordMessagePresenter::OkOutcome PasswordMessagePresenter::ok(Settings& settings) const {
    // The warning is checked first: if both messages are bad, only the warning is reported, and
    // the other one comes up at the next OK.
    for (Message message : {Message::Warning, Message::BadPassword}) {
        if (std::optional<DialogNotice> notice = refusal(message)) {
            return {false, std::move(notice), message};
        }
    }
    settings.pwdMessage1 = warning_;
    settings.pwdMessage2 = badPassword_;
    // The last field only fills the struct; it names no box when the outcome is accepted.
    return {true, std::nullopt, Message::Warning};
}

std::string_view PasswordMessagePresenter::boxHelp() {
    return "If password protection is enabled, this text will be displayed when the \"Get "
           "Password\" box first appears.";
}

std::string_view PasswordMessagePresenter::okHelp() {
    return "Save messages and return to password options screen.";
}

std::string_view PasswordMessagePresenter::cancelHelp() {
    return "Don't save messages and return to password options screen.";
}

}  // namespace zelvaret
