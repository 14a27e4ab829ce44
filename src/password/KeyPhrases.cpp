/*
 * Makes, checks, stores and reads back a set of phrases made of random letters.
 * generateKeyPhrases() draws bytes from the source it is given; keyFileBytes() lays the phrases
 * out one to a line, and keyPhrasesFromBytes() parses that form. isValidKeyPhrase() uses the
 * alphabet the generator draws from, so changing the letters or the length can make existing key
 * files count as damaged.
 */
#include "password/KeyPhrases.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "core/TextCodec.h"
#include "platform/FileCalls.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The largest multiple of 52 that a byte can hold: bytes from here on are
// dropped so that every letter has the same chance.
constexpr unsigned kUnbiasedLimit = 256 / kLetters.size() * kLetters.size();
constexpr std::size_t kMaxKeyFileBytes = 4096;

Status readUrandom(std::span<unsigned char> buffer) {
    const char* path = "/dev/urandom";
    int fd = fileCalls().open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return systemError(errno, "open", path);
    std::size_t done = 0;
    while (done < buffer.size()) {
        ssize_t n = fileCalls().read(fd, buffer.data() + done, buffer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file sets no errno, so it is reported as EIO. The number is saved first
            // because close may change errno.
            int error = n < 0 ? errno : EIO;
            fileCalls().close(fd);
            return systemError(error, "read", path);
        }
        done += static_cast<std::size_t>(n);
    }
    fileCalls().close(fd);
    return Status::success();
}

}  // namespace

Status systemRandomBytes(std::span<unsigned char> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // getrandom may deliver fewer bytes than asked, hence the loop. On a kernel without the
        // call, the device fills only the part still open.
        ssize_t n = ::getrandom(buffer.data() + done, buffer.size() - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ENOSYS) return readUrandom(buffer.subspan(done));
        if (n < 0) return systemError(errno, "getrandom", "");
        done += static_cast<std::size_t>(n);
    }
    return Status::success();
}

bool isValidKeyPhrase(std::string_view phrase) {
    if (phrase.size() != kKeyPhraseLength) return false;
    for (char c : phrase) {
        if (kLetters.find(c) == std::string_view::npos) return false;
    }
    return true;
}

Result<KeyPhrases> generateKeyPhrases(const RandomBytes& random) {
    KeyPhrases phrases;
    // The pool starts empty, so the first letter triggers a fill. Bytes left after one phrase go
    // on to the next and none is used twice.
    std::vector<unsigned char> pool;
    std::size_t next = 0;
    for (std::string& phrase : phrases) {
        while (phrase.size() < kKeyPhraseLength) {
            if (next == pool.size()) {
                pool.assign(64, 0);
                next = 0;
                // The source must fill the whole pool when it reports success: a byte left at 0
                // would become the letter "A".
                if (Status status = random(pool); !status) return status.error();
            }
            unsigned byte = pool[next++];
            // The limit is 4 * 52 = 208. Byte 55 gives 55 % 52 = 3, the letter "D", while 208 to
            // 255 are skipped; keeping them would give "A" to "v" five byte values each and "w" to
            // "z" only four.
            if (byte < kUnbiasedLimit) phrase.push_back(kLetters[byte % kLetters.size()]);
        }
    }
    return phrases;
}

Result<std::optional<KeyPhrases>> readKeyFile(const std::string& path) {
    // There are three outcomes: a read error, an empty optional when there is no file, and the
    // phrases. Damage is an error of its own, so a caller can tell it from a missing file.
    auto bytes = readFileIfExists(path, kMaxKeyFileBytes);
    if (!bytes) return bytes.error();
    if (!bytes.value()) return std::optional<KeyPhrases>();
    std::optional<KeyPhrases> phrases = keyPhrasesFromBytes(*bytes.value());
    if (!phrases)
        return Error{kDamagedKeyFileError, "The password key file is damaged (" + path + ")"};
    return phrases;
}

std::optional<KeyPhrases> keyPhrasesFromBytes(std::string_view bytes) {
    KeyPhrases phrases;
    LineReader lines(bytes);
    std::string_view line;
    // One missing or invalid line rejects the whole set; anything after the last phrase is not
    // looked at.
    for (std::string& phrase : phrases) {
        if (!lines.next(line) || !isValidKeyPhrase(line)) return std::nullopt;
        phrase = std::string(line);
    }
    return phrases;
}

std::string keyFileBytes(const KeyPhrases& phrases) {
    // The phrases are not checked here: an invalid one would be written and then refused on
    // reading.
    std::string bytes;
    for (const std::string& phrase : phrases) {
        bytes += phrase;
        bytes += kLineEnd;
    }
    return bytes;
}

Status writeKeyFile(const std::string& path, const KeyPhrases& phrases) {
    // Mode 0600 leaves the phrases readable by the file's owner alone.
    return writeFileAtomically(path, keyFileBytes(phrases), FileMode{0600});
}

}  // namespace zelvaret
