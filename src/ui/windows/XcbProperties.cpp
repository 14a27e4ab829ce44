/*
 * Reads and writes window properties over the X connection that Qt already holds. The readers
 * share property(), which waits for the server's reply, and turn a failed request or an unexpected
 * format into an empty result. Writing only queues a request, so the caller flushes when it is
 * done.
 */
#include "ui/windows/XcbProperties.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zelvaret::xcb {

namespace {

// xcb allocates its replies with malloc, so they need free() and not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

ReplyPointer<xcb_get_property_reply_t> property(xcb_connection_t* connection, xcb_window_t window,
                                                xcb_atom_t name, xcb_atom_t type) {
    // The length counts 32-bit units: at most 1024 * 4 = 4096 bytes are read, and a longer value
    // is cut there.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, name, type, 0, 1024);
    return ReplyPointer<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection, cookie, nullptr));
}

}  // namespace

xcb_connection_t* qtConnection() {
    // Null before the application object exists and on platforms other than X11. The connection
    // stays Qt's, so callers must not close it.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create an atom that does not exist yet.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t name, xcb_atom_t type) {
    const auto reply = property(connection, window, name, type);
    // When the type differs the server replies with the actual type and no value, so the type is
    // checked too.
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return {values, values + count};
}

std::string utf8Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name) {
    const auto reply = property(connection, window, name, XCB_GET_PROPERTY_TYPE_ANY);
    if (!reply || reply->format != 8) return {};
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // The text has no terminating zero, so its length is passed; the copy outlives the reply.
    return {text, static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

void replaceProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name,
                     xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    // No reply is awaited, so an error is not reported here.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, name, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

}  // namespace zelvaret::xcb
