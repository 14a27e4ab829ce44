#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "core/PickerFileSystem.h"

namespace zelvaret {

// Runs each call of another file system on a worker thread and waits for it
// at most a bound, running whileWaiting (the window's event processing) every
// few milliseconds meanwhile. A call that does not answer in time (a dead
// network mount) fails with an Error and is left to finish on its own: its
// thread keeps the inner file system alive and its answer is dropped. While
// a call on a path still hangs, the same call fails at once instead of piling
// up threads; calls on other paths go on as usual.
class BoundedFileSystem final : public PickerFileSystem {
  public:
    BoundedFileSystem(std::shared_ptr<PickerFileSystem> inner, std::chrono::milliseconds bound,
                      std::function<void()> whileWaiting);

    Result<DirectoryListing> listDirectory(const std::string& path) override;
    Result<std::string> mountTable() override;
    std::string homeDirectory() override;
    Result<std::string> currentDirectory() override;
    Result<std::optional<std::string>> findNameIgnoringCase(const std::string& dir,
                                                            const std::string& name) override;

  private:
    template <typename T>
    Result<T> bounded(std::function<Result<T>(PickerFileSystem&)> call, const std::string& what);

    std::shared_ptr<PickerFileSystem> inner_;
    std::chrono::milliseconds bound_;
    std::function<void()> whileWaiting_;
    struct Hanging;
    std::shared_ptr<Hanging> hanging_;
};

}  // namespace zelvaret
