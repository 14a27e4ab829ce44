/*
 * Fetches window properties and copies them into C++ values, so that callers never handle Xlib's
 * buffers. Each request runs under its own ErrorTrap, because the window may vanish at any moment.
 * An empty result means the property could not be read as asked, while an empty list or string
 * means it was there without content.
 */
#include "platform/x11/X11Properties.h"

#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

namespace {

// Frees what XGetWindowProperty returned.
struct PropertyData {
    unsigned char* data = nullptr;
    ~PropertyData() {
        if (data) XFree(data);
    }
};

// Counted in 32-bit units: 1 << 20 of them are 4 MiB, the most that one read returns.
constexpr long kMaxLongs = 1 << 20;

}  // namespace

std::optional<std::vector<unsigned long>> readLongs(Display* display, Window window, Atom property,
                                                    Atom type) {
    ErrorTrap trap(display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    PropertyData data;
    int status = XGetWindowProperty(display, window, property, 0, kMaxLongs, False, type,
                                    &actualType, &format, &count, &after, &data.data);
    // A missing property is no X error: the call succeeds and reports the type None.
    if (status != Success || trap.failedSoFar() || actualType == None || format != 32) {
        return std::nullopt;
    }
    // On a type mismatch the server reports the real type but sends no data, which would otherwise
    // look like an empty list.
    if (type != AnyPropertyType && actualType != type) return std::nullopt;
    // Format 32 data come as longs on the client side, whatever their size.
    const auto* values = reinterpret_cast<const unsigned long*>(data.data);
    return std::vector<unsigned long>(values, values + count);
}

// A property with no values gives nothing too, so a returned 0 was really stored.
std::optional<unsigned long> readLong(Display* display, Window window, Atom property, Atom type) {
    auto values = readLongs(display, window, property, type);
    if (!values || values->empty()) return std::nullopt;
    return values->front();
}

std::optional<std::string> readBytes(Display* display, Window window, Atom property, Atom type) {
    ErrorTrap trap(display);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    PropertyData data;
    int status = XGetWindowProperty(display, window, property, 0, kMaxLongs, False, type,
                                    &actualType, &format, &count, &after, &data.data);
    if (status != Success || trap.failedSoFar() || actualType != type || format != 8) {
        return std::nullopt;
    }
    // The length comes from the count, so a zero byte inside the value does not cut the string.
    return std::string(reinterpret_cast<const char*>(data.data), count);
}

std::optional<std::string> readTextProperty(Display* display, Window window, Atom property) {
    ErrorTrap trap(display);
    XTextProperty text{};
    if (!XGetTextProperty(display, window, &text, property) || trap.failedSoFar()) {
        return std::nullopt;
    }
    std::optional<std::string> result;
    char** list = nullptr;
    int count = 0;
    if (text.value && text.nitems > 0) {
        // A positive result counts characters that could not be converted and still comes with a
        // list; only negative results are errors.
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            std::string joined;
            // The property may hold several strings separated by zero bytes; they are joined with
            // nothing in between.
            for (int i = 0; i < count; ++i) joined += list[i];
            result = joined;
            XFreeStringList(list);
        } else if (text.encoding == XInternAtom(display, "UTF8_STRING", False)) {
            result = std::string(reinterpret_cast<const char*>(text.value), text.nitems);
        } else if (text.encoding == XA_STRING) {
            // Latin-1 by definition: convert by hand when the locale cannot.
            std::string utf8;
            for (unsigned long i = 0; i < text.nitems; ++i) {
                unsigned char c = text.value[i];
                if (c < 0x80) {
                    utf8 += static_cast<char>(c);
                } else {
                    // For example 0xE9 (é) becomes 0xC3 0xA9: the top two bits go into the first
                    // byte, the lower six into the second.
                    utf8 += static_cast<char>(0xC0 | (c >> 6));
                    utf8 += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            result = utf8;
        }
    } else {
        result = std::string();
    }
    if (text.value) XFree(text.value);
    return result;
}

}  // namespace zelvaret::x11
