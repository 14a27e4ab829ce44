#pragma once

#include <string>

#include "core/LocalFileSystem.h"

namespace zelvaret::testing {

// The real file system with a chosen current directory, home and mount
// table, so a picker opens on a fixture tree and offers known drives.
class FixtureFileSystem : public PickerFileSystem {
  public:
    std::string current = "/";
    std::string home;
    std::string mounts;

    Result<DirectoryListing> listDirectory(const std::string& path) override {
        return local_.listDirectory(path);
    }
    Result<std::string> mountTable() override { return mounts; }
    std::string homeDirectory() override { return home; }
    Result<std::string> currentDirectory() override { return current; }
    Result<std::optional<std::string>> findNameIgnoringCase(const std::string& dir,
                                                            const std::string& name) override {
        return local_.findNameIgnoringCase(dir, name);
    }

  private:
    LocalFileSystem local_;
};

}  // namespace zelvaret::testing
