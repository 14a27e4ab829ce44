// The password settings file and key file readers. Input: a password
// settings file, a key file and one entry, cut at NUL bytes. A key file that
// reads is written back the same; the entries of any password settings file,
// scrambled again, read back the same; any entry scrambles into one line of
// letters and marks and unscrambles to itself.

#include <string>

#include "FuzzSupport.h"
#include "core/TextCodec.h"
#include "password/KeyPhrases.h"
#include "password/PasswordFile.h"
#include "password/Scrambler.h"

using namespace zelvaret;

namespace {

// Phrases for a key file that does not read: each a different turn of the
// letters.
KeyPhrases fixedPhrases() {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    KeyPhrases phrases;
    for (std::size_t n = 0; n < phrases.size(); ++n)
        for (std::size_t i = 0; i < kKeyPhraseLength; ++i)
            phrases[n].push_back(kLetters[(n * 7 + i * 3) % kLetters.size()]);
    return phrases;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::inputParts(data, size, 3);
    KeyPhrases phrases = fixedPhrases();
    if (const std::optional<KeyPhrases> read = keyPhrasesFromBytes(parts[1])) {
        for (const std::string& phrase : *read) FUZZ_CHECK(isValidKeyPhrase(phrase));
        FUZZ_CHECK(keyPhrasesFromBytes(keyFileBytes(*read)) == read);
        phrases = *read;
    }

    const PasswordSettings settings = passwordSettingsFromBytes(parts[0], phrases);
    const std::string written = passwordSettingsBytes(settings, phrases);
    FUZZ_CHECK(passwordSettingsFromBytes(written, phrases) == settings);

    // Entries are UTF-8 inside the program.
    const std::string_view entry = parts[2];
    if (!isValidUtf8(entry)) return 0;
    for (const std::string& phrase : phrases) {
        const std::string line = scrambleEntry(entry, phrase);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(unscrambleLine(line, phrase) == entry);
    }
    return 0;
}
