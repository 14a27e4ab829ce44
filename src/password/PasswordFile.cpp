/*
 * Converts between the ten password entries and the bytes of the settings file, with entry n
 * paired with phrase n, and does the file access around that. Reading hands the file's bytes to
 * passwordSettingsFromBytes; writing checks the phrases, builds the whole content with
 * passwordSettingsBytes and passes it to an atomic replace. Both directions need the same phrases
 * in the same order, since a line does not tell which phrase made it.
 */
#include "password/PasswordFile.h"

#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "core/TextCodec.h"
#include "password/Scrambler.h"

namespace zelvaret {

namespace {

// Ten lines of at most a few dozen characters; anything far larger is not ours.
constexpr std::size_t kMaxPasswordFileBytes = std::size_t{64} * 1024;

}  // namespace

PasswordFileRead readPasswordFile(const std::string& path, const KeyPhrases& phrases) {
    PasswordFileRead read;
    auto bytes = readFileIfExists(path, kMaxPasswordFileBytes);
    if (!bytes) {
        read.fileFound = true;  // it is there, but cannot be read
        read.readError = bytes.error();
        return read;
    }
    // No file: fileFound stays false, which PasswordStore answers with the unprotected settings.
    if (!bytes.value()) return read;
    read.fileFound = true;
    read.settings = passwordSettingsFromBytes(*bytes.value(), phrases);
    return read;
}

PasswordSettings passwordSettingsFromBytes(std::string_view bytes, const KeyPhrases& phrases) {
    PasswordSettings settings;
    LineReader lines(bytes);
    std::string_view line;
    // Lines after the tenth are ignored; a file of three lines leaves entries 3 to 9 empty.
    for (std::size_t n = 0; n < settings.size() && lines.next(line); ++n) {
        settings[n] = unscrambleLine(line, phrases[n]);
    }
    return settings;
}

Status writePasswordFile(const std::string& path, const KeyPhrases& phrases,
                         const PasswordSettings& settings) {
    // Every phrase is checked before any write, so one bad phrase leaves the old file in place.
    for (const std::string& phrase : phrases) {
        // Scrambling with anything else could not be read back.
        if (!isValidKeyPhrase(phrase)) return Error{5, "No usable password key phrases"};
    }
    return writeFileAtomically(path, passwordSettingsBytes(settings, phrases), FileMode{0600});
}

std::string passwordSettingsBytes(const PasswordSettings& settings, const KeyPhrases& phrases) {
    std::string bytes;
    for (std::size_t n = 0; n < settings.size(); ++n) {
        bytes += scrambleEntry(settings[n], phrases[n]);
        bytes += kLineEnd;
    }
    return bytes;
}

PasswordSettings unprotectedPasswordSettings() {
    return {"False",   "",        "AlwFile", "AlwEdit", "AlwRun",
            "ShoData", "AlwSize", "ShoIcon", "AlwExit", "8"};
}

}  // namespace zelvaret
