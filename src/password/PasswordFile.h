#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/PasswordSettings.h"
#include "password/KeyPhrases.h"
#include "platform/Error.h"

namespace zelvaret {

// The password settings file's name in the program's directory.
inline constexpr std::string_view kPasswordFileName = "Zelvaret.pdf";

// What a read of the password settings file found.
struct PasswordFileRead {
    PasswordSettings settings;  // entries of missing lines are empty
    bool fileFound = false;
    // Found, but it could not be read (every entry is empty); why.
    std::optional<Error> readError;
};

// Reads the ten scrambled lines of the file at path; line n is unscrambled
// with phrase n. Never reports anything: a missing, unreadable or short file
// leaves the entries it lacks empty (fileFound tells a missing file apart,
// readError one that could not be read).
PasswordFileRead readPasswordFile(const std::string& path, const KeyPhrases& phrases);

// Replaces the file at path with the ten entries scrambled, each line ended by
// CR LF, written atomically and readable by the user alone. A failure leaves
// the old file as it was and is returned.
Status writePasswordFile(const std::string& path, const KeyPhrases& phrases,
                         const PasswordSettings& settings);

// The entries of the password settings file's bytes, as readPasswordFile
// reads them, and the bytes writePasswordFile writes (phrases valid).
PasswordSettings passwordSettingsFromBytes(std::string_view bytes, const KeyPhrases& phrases);
std::string passwordSettingsBytes(const PasswordSettings& settings, const KeyPhrases& phrases);

// The settings of a first start: protection off and every command allowed.
PasswordSettings unprotectedPasswordSettings();

}  // namespace zelvaret
