#include "platform/posix/ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SystemError.h"

extern char** environ;

namespace zelvaret {
namespace {

// Owns the posix_spawn attribute and file action objects.
class SpawnSetup {
  public:
    SpawnSetup() {
        attributesReady_ = ::posix_spawnattr_init(&attributes_) == 0;
        actionsReady_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    }
    ~SpawnSetup() {
        if (attributesReady_) ::posix_spawnattr_destroy(&attributes_);
        if (actionsReady_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 or the errno of the first step that failed.
    int prepare(const std::string& workingDirectory) {
        if (!attributesReady_ || !actionsReady_) return ENOMEM;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (int e = ::posix_spawnattr_setflags(&attributes_, flags)) return e;
        if (int e = ::posix_spawnattr_setsigmask(&attributes_, &none)) return e;
        if (int e = ::posix_spawnattr_setsigdefault(&attributes_, &all)) return e;
        if (int e = ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                                       O_RDONLY, 0)) {
            return e;
        }
        if (!workingDirectory.empty()) {
            if (int e =
                    ::posix_spawn_file_actions_addchdir_np(&actions_, workingDirectory.c_str())) {
                return e;
            }
        }
        return ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }

    const posix_spawnattr_t* attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

  private:
    posix_spawnattr_t attributes_{};
    posix_spawn_file_actions_t actions_{};
    bool attributesReady_ = false;
    bool actionsReady_ = false;
};

// Ends and reaps a child whose pidfd could not be opened, so it never
// lingers as a zombie we cannot watch.
void abandonChild(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

Error startError(int errorNumber, std::string_view program) {
    switch (errorNumber) {
        case ENOENT:
            // The directory was checked before: what is missing is the program.
            return Error{53, "File not found (" + std::string(program) + ")"};
        case EAGAIN:
            // No more processes: out of memory, as the system's table puts it.
            return systemError(ENOMEM, "posix_spawn", program);
        default:
            return systemError(errorNumber, "posix_spawn", program);
    }
}

Status checkWorkingDirectory(std::string_view directory) {
    std::string path(directory);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Whatever keeps the directory from being looked at, it is not there
        // for the program unless we may not look.
        return systemError(errno == EACCES ? EACCES : ENOENT, "stat", path);
    }
    if (!S_ISDIR(info.st_mode)) return systemError(ENOTDIR, "chdir", path);
    if (::access(path.c_str(), X_OK) != 0) return systemError(errno, "access", path);
    return Status::success();
}

Result<SpawnedChild> spawnChild(const SpawnRequest& request) {
    SpawnSetup setup;
    if (int e = setup.prepare(request.workingDirectory)) return startError(e, request.path);

    std::vector<char*> argv;
    argv.reserve(request.argv.size() + 1);
    for (const std::string& argument : request.argv)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    int e = ::posix_spawn(&pid, request.path.c_str(), setup.actions(), setup.attributes(),
                          argv.data(), environ);
    if (e != 0) return startError(e, request.path);

    Result<PidFd> pidfd = PidFd::open(pid);
    if (!pidfd) {
        abandonChild(pid);
        return pidfd.error();
    }
    return SpawnedChild{pid, std::move(pidfd).value()};
}

}  // namespace zelvaret
