#pragma once

#include "core/PickerFileSystem.h"

namespace zelvaret {

// The local file system through POSIX calls, each failure an Error naming the
// call. A call on a dead network mount may block: the picker reads through a
// BoundedFileSystem around this one.
class LocalFileSystem final : public PickerFileSystem {
  public:
    Result<DirectoryListing> listDirectory(const std::string& path) override;
    Result<std::string> mountTable() override;
    std::string homeDirectory() override;
    Result<std::string> currentDirectory() override;
    Result<std::optional<std::string>> findNameIgnoringCase(const std::string& dir,
                                                            const std::string& name) override;
};

}  // namespace zelvaret
