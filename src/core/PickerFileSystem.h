#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace zelvaret {

// What one directory holds, as the file picker lists it: its subdirectories
// and its regular files (never "." and "..").
struct DirectoryListing {
    struct File {
        std::string name;
        bool executable = false;  // any of the execute permission bits is set
    };
    std::vector<std::string> directories;
    std::vector<File> files;
};

// The file system as the file picker reads it. The program's is the local
// file system behind a bound on how long a call may take; tests use a fixture
// directory or a fake.
class PickerFileSystem {
  public:
    virtual ~PickerFileSystem() = default;

    virtual Result<DirectoryListing> listDirectory(const std::string& path) = 0;
    // The text of the process's mount table (the format of /proc/self/mountinfo).
    virtual Result<std::string> mountTable() = 0;
    // The user's home directory; empty when it is not known.
    virtual std::string homeDirectory() = 0;
    virtual Result<std::string> currentDirectory() = 0;
    // The name of an entry of dir equal to name when case is ignored
    // (name itself when that exists); nullopt when there is none.
    virtual Result<std::optional<std::string>> findNameIgnoringCase(const std::string& dir,
                                                                    const std::string& name) = 0;
};

}  // namespace zelvaret
