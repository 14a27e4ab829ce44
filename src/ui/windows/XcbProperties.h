#pragma once

// Small helpers over Qt's own X connection, for the window properties that Qt
// does not set the way the windows need them. Only built with X11.
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelvaret::xcb {

// Qt's connection to the X server; nullptr when the program runs elsewhere.
xcb_connection_t* qtConnection();

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

// The 32-bit values of a property of the given type (empty when unset).
std::vector<std::uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, xcb_atom_t type);
std::string utf8Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property);

void replaceProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type, const std::vector<std::uint32_t>& values);

}  // namespace zelvaret::xcb
