#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// Readers for window properties. Each returns nothing when the window or the
// property does not exist or has another type; X errors are trapped.

// A list of 32-bit values (CARDINAL, WINDOW, ATOM ...) of the given type
// (AnyPropertyType for any).
std::optional<std::vector<unsigned long>> readLongs(Display* display, Window window, Atom property,
                                                    Atom type);
std::optional<unsigned long> readLong(Display* display, Window window, Atom property, Atom type);
// A property's bytes, of the given type (for UTF8_STRING titles).
std::optional<std::string> readBytes(Display* display, Window window, Atom property, Atom type);
// WM_NAME and other text properties in STRING or COMPOUND_TEXT, as UTF-8.
std::optional<std::string> readTextProperty(Display* display, Window window, Atom property);

}  // namespace zelvaret::x11
