#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/PasswordSettings.h"
#include "platform/Error.h"

namespace zelvaret {

// The ten secret phrases that scramble the ten lines of the password settings
// file, one each. They belong to one installation: made from the system's
// random source at the first start and kept in the key file beside the
// password settings file, readable by the user alone. They are never logged,
// shown or written anywhere else.
inline constexpr std::size_t kKeyPhraseCount = passwordEntry::Count;
inline constexpr std::size_t kKeyPhraseLength = 31;
using KeyPhrases = std::array<std::string, kKeyPhraseCount>;

// The key file's name in the program's directory.
inline constexpr std::string_view kKeyFileName = "Zelvaret.key";

// Fills the buffer with bytes from a random source.
using RandomBytes = std::function<Status(std::span<unsigned char>)>;

// The system's random source: getrandom(2), else /dev/urandom.
Status systemRandomBytes(std::span<unsigned char> buffer);

// True for a phrase of exactly 31 letters A-Z and a-z.
bool isValidKeyPhrase(std::string_view phrase);

// Ten new phrases; every letter of the 52 is equally likely.
Result<KeyPhrases> generateKeyPhrases(const RandomBytes& random = systemRandomBytes);

// The error number of a key file that can be read but does not hold ten
// valid phrases (any other error means it could not be read at all).
inline constexpr int kDamagedKeyFileError = 13;

// The phrases of a key file: nullopt when there is no such file, an Error
// when it cannot be read or does not hold ten valid phrases.
Result<std::optional<KeyPhrases>> readKeyFile(const std::string& path);

// The phrases of a key file's bytes (nullopt unless its first ten lines are
// valid phrases), and the bytes of a key file.
std::optional<KeyPhrases> keyPhrasesFromBytes(std::string_view bytes);
std::string keyFileBytes(const KeyPhrases& phrases);

// Writes the key file atomically, created readable and writable by the user alone.
Status writeKeyFile(const std::string& path, const KeyPhrases& phrases);

}  // namespace zelvaret
