/*
 * Asks sway over its Unix socket for the window tree and flattens the JSON answer into a list of
 * views. readSwayTree connects, sends one request, reads a header of fixed size to learn the
 * body's length, then reads the body and hands it to viewsOfTree. Each call uses a connection of
 * its own. Failures of the exchange come back as errors, whereas a body that does not parse gives
 * an empty list.
 */
#include "platform/wayland/SwayTree.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/wayland/JsonValue.h"

namespace zelvaret::wayland {

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kGetTree = 4;
constexpr int kAnswerTimeoutMs = 2000;
// 14 bytes: the six characters, which have no closing zero, and two 32-bit numbers.
constexpr std::size_t kHeaderSize = sizeof kMagic + 8;

// A node with a whole-number pid counts as a view. It is added before its children, and tiled
// children come before floating ones, which gives the order of the result. The parser's depth
// limit also bounds this recursion.
void collectViews(const JsonValue& node, std::vector<SwayView>& views) {
    if (auto pid = node.integerMember("pid")) {
        SwayView view;
        view.pid = *pid;
        view.id = node.integerMember("id").value_or(0);
        view.title = node.stringMember("name").value_or("");
        // A null app_id is not a string, so it leads to the X class just as an absent one does.
        if (auto appId = node.stringMember("app_id")) {
            view.appId = *appId;
        } else if (const JsonValue* properties = node.member("window_properties")) {
            view.appId = properties->stringMember("class").value_or("");
        }
        if (auto window = node.integerMember("window"); window && *window > 0)
            view.xWindow = static_cast<std::uint64_t>(*window);
        views.push_back(std::move(view));
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        const JsonValue* list = node.member(children);
        if (!list || list->kind != JsonValue::Kind::Array) continue;
        for (const JsonValue& child : list->array) collectViews(child, views);
    }
}

// Reads exactly size bytes, waiting for each part at most the answer timeout.
bool readAll(int fd, char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, kAnswerTimeoutMs) <= 0) return false;
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes mean that the other side closed before the whole size had arrived.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// send may take only part of the data, so the loop goes on from what was taken. Without
// MSG_NOSIGNAL, a socket closed by the other side would raise SIGPIPE, which ends the process by
// default.
bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

Error ipcError(const std::string& what) {
    return Error{5, "sway IPC: " + what};
}

}  // namespace

std::vector<SwayView> viewsOfTree(std::string_view json) {
    std::vector<SwayView> views;
    if (auto tree = parseJson(json)) collectViews(*tree, views);
    return views;
}

Result<std::vector<SwayView>> readSwayTree(const std::string& socketPath) {
    std::string path = socketPath;
    if (path.empty()) {
        const char* fromEnvironment = std::getenv("SWAYSOCK");
        if (!fromEnvironment || !*fromEnvironment) return ipcError("SWAYSOCK is not set");
        path = fromEnvironment;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero too, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) return ipcError("the socket path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ipcError(std::strerror(errno));
    // Closes the socket on each return from here on.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return ipcError("cannot connect to " + path + ": " + std::strerror(errno));

    char request[kHeaderSize] = {};
    std::copy(std::begin(kMagic), std::end(kMagic), request);
    // The header's two numbers: the payload's length (none) and the request.
    const std::array<std::uint32_t, 2> numbers{0, kGetTree};
    // The numbers travel in the machine's own byte order; the answer's are read the same way.
    std::memcpy(request + sizeof kMagic, numbers.data(), sizeof numbers);
    if (!writeAll(fd, request, sizeof request)) return ipcError("the request was not taken");

    char header[kHeaderSize] = {};
    if (!readAll(fd, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return ipcError("no answer");
    std::uint32_t size = 0;
    std::uint32_t type = 0;
    // Copied out rather than read through a pointer, since offset 6 is not aligned for a 32-bit
    // number.
    std::memcpy(&size, header + sizeof kMagic, 4);
    std::memcpy(&type, header + sizeof kMagic + 4, 4);
    if (type != kGetTree) return ipcError("an answer to another request");
    std::string body(size, '\0');
    if (!readAll(fd, body.data(), body.size())) return ipcError("the answer was cut off");
    return viewsOfTree(body);
}

}  // namespace zelvaret::wayland
