#pragma once

#include <atomic>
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
// too many such calls still hang, new calls fail at once instead of piling up
// threads.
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

    static constexpr int kMostHangingCalls = 8;

  private:
    template <typename T>
    Result<T> bounded(std::function<Result<T>(PickerFileSystem&)> call, const std::string& what);

    std::shared_ptr<PickerFileSystem> inner_;
    std::chrono::milliseconds bound_;
    std::function<void()> whileWaiting_;
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace zelvaret
