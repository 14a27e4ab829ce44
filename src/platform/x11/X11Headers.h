#pragma once

// Every X header the backend uses, in one place: Xlib defines "Status" as a
// macro, which would replace zelvaret::Status in any file that includes both.
// The X declarations are all read here, then the macro goes.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#undef Status
