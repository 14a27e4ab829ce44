#include "core/BoundedFileSystem.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace zelvaret {

namespace {

constexpr std::chrono::milliseconds kEventInterval{20};

template <typename T>
struct PendingAnswer {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<Result<T>> answer;
};

Error noAnswer(const std::string& what, std::chrono::milliseconds bound) {
    return Error{75, "No answer from the file system within " + std::to_string(bound.count()) +
                         " ms (" + what + ")"};
}

}  // namespace

BoundedFileSystem::BoundedFileSystem(std::shared_ptr<PickerFileSystem> inner,
                                     std::chrono::milliseconds bound,
                                     std::function<void()> whileWaiting)
    : inner_(std::move(inner)), bound_(bound), whileWaiting_(std::move(whileWaiting)) {}

template <typename T>
Result<T> BoundedFileSystem::bounded(std::function<Result<T>(PickerFileSystem&)> call,
                                     const std::string& what) {
    if (running_->load() >= kMostHangingCalls) return noAnswer(what, bound_);
    auto pending = std::make_shared<PendingAnswer<T>>();
    ++*running_;
    try {
        std::thread([inner = inner_, running = running_, pending, call = std::move(call)] {
            Result<T> answer = call(*inner);
            {
                std::lock_guard lock(pending->mutex);
                pending->answer.emplace(std::move(answer));
            }
            pending->answered.notify_all();
            --*running;
        }).detach();
    } catch (const std::system_error& error) {
        --*running_;
        return Error{error.code().value(), std::string("Could not start a thread: ") + error.what()};
    }

    const auto deadline = std::chrono::steady_clock::now() + bound_;
    std::unique_lock lock(pending->mutex);
    while (!pending->answer) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return noAnswer(what, bound_);
        pending->answered.wait_for(lock, std::min<std::chrono::steady_clock::duration>(
                                             kEventInterval, deadline - now));
        if (pending->answer || !whileWaiting_) continue;
        lock.unlock();
        whileWaiting_();
        lock.lock();
    }
    return std::move(*pending->answer);
}

Result<DirectoryListing> BoundedFileSystem::listDirectory(const std::string& path) {
    return bounded<DirectoryListing>(
        [path](PickerFileSystem& files) { return files.listDirectory(path); }, path);
}

Result<std::string> BoundedFileSystem::mountTable() {
    return bounded<std::string>([](PickerFileSystem& files) { return files.mountTable(); },
                                "mount table");
}

std::string BoundedFileSystem::homeDirectory() {
    // Read from the environment or the user database, never from a mount.
    return inner_->homeDirectory();
}

Result<std::string> BoundedFileSystem::currentDirectory() {
    return bounded<std::string>([](PickerFileSystem& files) { return files.currentDirectory(); },
                                "current directory");
}

Result<std::optional<std::string>> BoundedFileSystem::findNameIgnoringCase(
    const std::string& dir, const std::string& name) {
    return bounded<std::optional<std::string>>(
        [dir, name](PickerFileSystem& files) { return files.findNameIgnoringCase(dir, name); },
        dir + name);
}

}  // namespace zelvaret
