/*
 * Finds the running program through the /proc/self/exe link and cuts the file name off to get its
 * directory; both functions ask the system anew at each call.
 */
#include "app/ExecutablePath.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/SystemError.h"

namespace zelvaret {

Result<std::string> executableFile() {
    constexpr const char* kSelf = "/proc/self/exe";
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t length = ::readlink(kSelf, buffer.data(), buffer.size());
        if (length < 0) return systemError(errno, "readlink", kSelf);
        // readlink cuts a long path without an error and adds no NUL byte. A length equal to the
        // buffer's size may therefore be a cut path, and only a shorter one is accepted.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);  // the path was cut: try a larger buffer
    }
}

Result<std::string> executableDirectory() {
    Result<std::string> file = executableFile();
    if (!file) return file.error();
    const std::string& path = file.value();
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return Error{76, "Path not found (" + path + ")"};
    // "/opt/z/tool" gives "/opt/z"; "/tool" keeps its slash and gives "/", not an empty string.
    return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace zelvaret
