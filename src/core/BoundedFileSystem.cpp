/*
 * Keeps a file system that hangs, such as a dead network mount, from blocking the caller for good.
 * Each bounded call runs on a detached thread of its own while the caller waits for a limited
 * time, running whileWaiting_ between short waits. A call that overruns is abandoned, not stopped:
 * its thread goes on, and its name stays in the shared set until it returns.
 */
#include "core/BoundedFileSystem.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace zelvaret {

namespace {

constexpr std::chrono::milliseconds kEventInterval{20};

// Shared by the caller and the worker thread, so a late answer still has somewhere to go after the
// caller has given up.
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

// The calls whose answer has not come yet, by what they read.
struct BoundedFileSystem::Hanging {
    std::mutex mutex;
    std::set<std::string> calls;

    // False when the same call is still out.
    bool start(const std::string& what) {
        std::lock_guard lock(mutex);
        return calls.insert(what).second;
    }
    void end(const std::string& what) {
        std::lock_guard lock(mutex);
        calls.erase(what);
    }
};

BoundedFileSystem::BoundedFileSystem(std::shared_ptr<PickerFileSystem> inner,
                                     std::chrono::milliseconds bound,
                                     std::function<void()> whileWaiting)
    : inner_(std::move(inner)),
      bound_(bound),
      whileWaiting_(std::move(whileWaiting)),
      hanging_(std::make_shared<Hanging>()) {}

template <typename T>
Result<T> BoundedFileSystem::bounded(std::function<Result<T>(PickerFileSystem&)> call,
                                     const std::string& what) {
    // A repeat of a hanging call fails at once, so asking again does not pile up stuck threads.
    if (!hanging_->start(what)) return noAnswer(what, bound_);
    auto pending = std::make_shared<PendingAnswer<T>>();
    try {
        // Everything is captured by value, since the thread may outlive both this call and the
        // object.
        std::thread([inner = inner_, hanging = hanging_, pending, call = std::move(call), what] {
            Result<T> answer = call(*inner);
            // Ended before the answer is handed over, so that the caller may
            // ask again at once.
            hanging->end(what);
            {
                std::lock_guard lock(pending->mutex);
                pending->answer.emplace(std::move(answer));
            }
            pending->answered.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        // No thread will do this now, and a name left behind would refuse every later call of that
        // kind.
        hanging_->end(what);
        return Error{error.code().value(),
                     std::string("Could not start a thread: ") + error.what()};
    }

    const auto deadline = std::chrono::steady_clock::now() + bound_;
    std::unique_lock lock(pending->mutex);
    while (!pending->answer) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return noAnswer(what, bound_);
        // Waits for the interval or the time left, whichever is shorter: a bound of 50 ms gives
        // waits of at most 20, 20 and 10 ms.
        pending->answered.wait_for(
            lock, std::min<std::chrono::steady_clock::duration>(kEventInterval, deadline - now));
        if (pending->answer || !whileWaiting_) continue;
        // Unlocked so that the worker can store its answer meanwhile; the loop then checks for it
        // before the deadline.
        lock.unlock();
        whileWaiting_();
        lock.lock();
    }
    return std::move(*pending->answer);
}

Result<DirectoryListing> BoundedFileSystem::listDirectory(const std::string& path) {
    return bounded<DirectoryListing>(
        [path](PickerFileSystem& files) { return files.listDirectory(path); }, "list " + path);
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
        "find " + dir + "/" + name);
}

}  // namespace zelvaret
