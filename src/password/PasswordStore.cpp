#include "password/PasswordStore.h"

#include <sys/stat.h>

#include <utility>

#include "password/PasswordFile.h"

namespace zelvaret {

namespace {

// True when group or others may read or write the file.
bool isOpenToOthers(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 077) != 0;
}

}  // namespace

PasswordStore::PasswordStore(std::string appDir, RandomBytes random)
    : appDir_(std::move(appDir)), random_(std::move(random)) {}

std::string PasswordStore::passwordFilePath() const {
    return appDir_ + std::string(kPasswordFileName);
}

std::string PasswordStore::keyFilePath() const {
    return appDir_ + std::string(kKeyFileName);
}

Status PasswordStore::prepareKeyPhrases() {
    prepared_ = true;
    auto stored = readKeyFile(keyFilePath());
    if (stored && stored.value()) {
        phrases_ = *stored.value();
        phrasesOnDisk_ = true;
        phrasesAreNew_ = false;
        // A key file copied in from elsewhere may be readable by others: it
        // is replaced by a new file that only the user may read.
        if (isOpenToOthers(keyFilePath())) return writeKeyFile(keyFilePath(), *phrases_);
        return Status::success();
    }
    if (!stored && stored.error().number != kDamagedKeyFileError) {
        // It is there but cannot be read: it may still hold the only phrases
        // that read the password settings, so it is not replaced, and without
        // phrases nothing is written this run.
        phrases_.reset();
        phrasesOnDisk_ = false;
        phrasesAreNew_ = false;
        return stored.error();
    }
    // No key file, or one whose content is of no use: new phrases replace it.
    Status made = makeNewPhrases();
    if (!stored) return stored.error();
    return made;
}

Status PasswordStore::makeNewPhrases() {
    phrases_.reset();
    phrasesOnDisk_ = false;
    phrasesAreNew_ = true;
    auto generated = generateKeyPhrases(random_);
    if (!generated) return generated.error();
    phrases_ = std::move(generated).value();
    Status written = writeKeyFile(keyFilePath(), *phrases_);
    phrasesOnDisk_ = written.ok();
    return written;
}

Status PasswordStore::readPasswordFile(PasswordSettings& settings) {
    if (!prepared_) (void)prepareKeyPhrases();
    if (phrases_ && !phrasesAreNew_) {
        PasswordFileRead read = zelvaret::readPasswordFile(passwordFilePath(), *phrases_);
        settings = read.fileFound ? read.settings : unprotectedPasswordSettings();
        passwordFileUnreadable_ = read.readError.has_value();
        if (!read.readError) return Status::success();
        Error error = *read.readError;
        error.description += "; every password setting is empty, and the file is not saved over";
        return error;
    }
    settings = unprotectedPasswordSettings();
    PasswordFileRead probe = zelvaret::readPasswordFile(passwordFilePath(), KeyPhrases{});
    if (!probe.fileFound) return Status::success();
    return Error{53, "Password key file " + std::string(kKeyFileName) +
                         " not found or unusable; the password settings in " +
                         std::string(kPasswordFileName) +
                         " cannot be read and password protection is off"};
}

Status PasswordStore::writePasswordFile(const PasswordSettings& settings) {
    if (!prepared_) (void)prepareKeyPhrases();
    if (!phrases_)
        return Error{
            5, "No password key phrases; " + std::string(kPasswordFileName) + " was not written"};
    if (passwordFileUnreadable_)
        return Error{75, "Not saved: " + passwordFilePath() +
                             " could not be read at start-up and is kept as it is"};
    if (!phrasesOnDisk_) {
        Status written = writeKeyFile(keyFilePath(), *phrases_);
        if (!written) return written;
        phrasesOnDisk_ = true;
    }
    return zelvaret::writePasswordFile(passwordFilePath(), *phrases_, settings);
}

}  // namespace zelvaret
