#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace zelvaret::testing {

inline void writeFile(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

inline void writeScript(const std::string& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body + "\n", 0755);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls a condition of the real system (a process ending, a file appearing)
// every few milliseconds until it holds or the time is up.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

inline long parentOf(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    char state = 0;
    long parent = -1;
    fields >> state >> parent;
    return parent;
}

// Kills a process and its process group when the object goes, so a failed
// test leaves nothing running. With OurChild it does so only while the
// process is still a child of this one (running or unreaped), so a pid that
// was reaped and handed to some other process is never hit.
class GroupKiller {
  public:
    enum class Scope { OurChild, Any };
    explicit GroupKiller(pid_t group = 0, Scope scope = Scope::Any)
        : group_(group), scope_(scope) {}
    ~GroupKiller() {
        if (group_ <= 0) return;
        if (scope_ == Scope::OurChild && parentOf(group_) != ::getpid()) return;
        ::kill(-group_, SIGKILL);
        ::kill(group_, SIGKILL);
    }
    GroupKiller(const GroupKiller&) = delete;
    GroupKiller& operator=(const GroupKiller&) = delete;

  private:
    pid_t group_;
    Scope scope_;
};

// Children of this process that /proc lists, and how many are zombies.
struct ChildCount {
    int all = 0;
    int zombies = 0;
};

inline ChildCount countChildren() {
    ChildCount count;
    pid_t self = ::getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = readFile(entry.path().string() + "/stat");
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        if (!(fields >> state >> parent) || parent != self) continue;
        ++count.all;
        if (state == 'Z') ++count.zombies;
    }
    return count;
}

// True when the process is gone or only a zombie waiting for its parent.
inline bool processEnded(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return true;
    return stat.size() > close + 2 && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

}  // namespace zelvaret::testing
