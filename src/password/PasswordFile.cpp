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

PasswordFileRead ReadPasswordFile(const std::string& path, const KeyPhrases& phrases) {
    PasswordFileRead read;
    auto bytes = readFileIfExists(path, kMaxPasswordFileBytes);
    if (!bytes) {
        read.fileFound = true;  // it is there, but cannot be read
        read.readError = bytes.error();
        return read;
    }
    if (!bytes.value()) return read;
    read.fileFound = true;
    read.settings = PasswordSettingsFromBytes(*bytes.value(), phrases);
    return read;
}

PasswordSettings PasswordSettingsFromBytes(std::string_view bytes, const KeyPhrases& phrases) {
    PasswordSettings settings;
    LineReader lines(bytes);
    std::string_view line;
    for (std::size_t n = 0; n < settings.size() && lines.next(line); ++n) {
        settings[n] = UnscrambleLine(line, phrases[n]);
    }
    return settings;
}

Status WritePasswordFile(const std::string& path, const KeyPhrases& phrases,
                         const PasswordSettings& settings) {
    for (const std::string& phrase : phrases) {
        // Scrambling with anything else could not be read back.
        if (!IsValidKeyPhrase(phrase)) return Error{5, "No usable password key phrases"};
    }
    return writeFileAtomically(path, PasswordSettingsBytes(settings, phrases), FileMode{0600});
}

std::string PasswordSettingsBytes(const PasswordSettings& settings, const KeyPhrases& phrases) {
    std::string bytes;
    for (std::size_t n = 0; n < settings.size(); ++n) {
        bytes += ScrambleEntry(settings[n], phrases[n]);
        bytes += kLineEnd;
    }
    return bytes;
}

PasswordSettings UnprotectedPasswordSettings() {
    return {"False",   "",        "AlwFile", "AlwEdit", "AlwRun",
            "ShoData", "AlwSize", "ShoIcon", "AlwExit", "8"};
}

}  // namespace zelvaret
