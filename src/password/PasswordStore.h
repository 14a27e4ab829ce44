#pragma once

#include <optional>
#include <string>

#include "core/PasswordSettings.h"
#include "password/KeyPhrases.h"
#include "platform/Error.h"

namespace zelvaret {

// The password settings file and its key file in the program's directory, as
// the start-up and the Password Options dialog use them.
//
// - prepareKeyPhrases() reads the key file. Without one (or with one that is
//   damaged) it makes new phrases and writes a new key file. A key file that
//   exists but cannot be read is kept as it is: the run has no phrases, and
//   nothing is written. A key file that others may read is replaced by a
//   private copy.
// - readPasswordFile() reads the settings. Without a password settings file
//   (the first start) the program starts unprotected with every command
//   allowed. A password settings file that the phrases cannot belong to (its
//   key file was gone) is treated the same way, and an Error describes it for
//   the error line; the file is replaced at the next write. A password
//   settings file that exists but cannot be read gives ten empty entries
//   (protection on, every restriction in force) and an Error that says why;
//   it is never written over.
// - writePasswordFile() writes the settings; when the key file could not be
//   written before, it is written first, and without it nothing is written.
class PasswordStore {
  public:
    // appDir ends in the directory separator.
    explicit PasswordStore(std::string appDir, RandomBytes random = systemRandomBytes);

    Status prepareKeyPhrases();
    Status readPasswordFile(PasswordSettings& settings);
    Status writePasswordFile(const PasswordSettings& settings);

    std::string passwordFilePath() const;
    std::string keyFilePath() const;

  private:
    Status makeNewPhrases();

    std::string appDir_;
    RandomBytes random_;
    std::optional<KeyPhrases> phrases_;
    bool prepared_ = false;
    bool phrasesAreNew_ = false;  // made by this run: no older file can belong to them
    bool phrasesOnDisk_ = false;  // the key file holds them
    // The password settings file exists but could not be read: its empty
    // entries are never written over it.
    bool passwordFileUnreadable_ = false;
};

}  // namespace zelvaret
