#include "platform/x11/X11ErrorTrap.h"

#include <algorithm>
#include <vector>

namespace zelvaret::x11 {

namespace {

struct OwnedDisplay {
    Display* display = nullptr;
    bool broken = false;
    int strayErrors = 0;
};

// The backend uses Xlib from the user-interface thread only.
std::vector<OwnedDisplay>& ownedDisplays() {
    static std::vector<OwnedDisplay> displays;
    return displays;
}

ErrorTrap*& innermostTrap() {
    static ErrorTrap* trap = nullptr;
    return trap;
}

XErrorHandler& previousHandler() {
    static XErrorHandler handler = nullptr;
    return handler;
}

OwnedDisplay* findOwned(Display* display) {
    auto& all = ownedDisplays();
    auto it = std::find_if(all.begin(), all.end(),
                           [display](const OwnedDisplay& d) { return d.display == display; });
    return it == all.end() ? nullptr : &*it;
}

int handleIoError(Display* display) {
    if (OwnedDisplay* owned = findOwned(display)) owned->broken = true;
    return 0;
}

void handleIoErrorExit(Display* display, void*) {
    // Returning instead of exiting: Xlib then fails every later call on this
    // display, and the backend reports the broken connection as an error.
    if (OwnedDisplay* owned = findOwned(display)) owned->broken = true;
}

}  // namespace

int handleXError(Display* display, XErrorEvent* event) {
    for (ErrorTrap* trap = innermostTrap(); trap; trap = trap->outer_) {
        if (trap->display_ != display) continue;
        if (trap->errors_++ == 0) trap->first_ = *event;
        return 0;
    }
    if (OwnedDisplay* owned = findOwned(display)) {
        ++owned->strayErrors;
        return 0;
    }
    if (previousHandler()) return previousHandler()(display, event);
    return 0;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(innermostTrap()) {
    innermostTrap() = this;
}

ErrorTrap::~ErrorTrap() {
    // Errors of requests sent inside the trap may still be on their way;
    // they then count as stray errors of the display, which is harmless.
    innermostTrap() = outer_;
}

bool ErrorTrap::failed() {
    if (!connectionBroken(display_)) XSync(display_, False);
    return errors_ > 0 || connectionBroken(display_);
}

std::string ErrorTrap::description() const {
    if (errors_ == 0) return {};
    char text[256] = {};
    XGetErrorText(display_, first_.error_code, text, sizeof text);
    return std::string(text) + " (request " + std::to_string(first_.request_code) + ")";
}

void ErrorTrap::installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler() = XSetErrorHandler(handleXError);
    XSetIOErrorHandler(handleIoError);
}

void ErrorTrap::adopt(Display* display) {
    ownedDisplays().push_back({display});
    XSetIOErrorExitHandler(display, handleIoErrorExit, nullptr);
}

void ErrorTrap::release(Display* display) {
    auto& all = ownedDisplays();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [display](const OwnedDisplay& d) { return d.display == display; }),
              all.end());
}

bool ErrorTrap::connectionBroken(Display* display) {
    const OwnedDisplay* owned = findOwned(display);
    return owned && owned->broken;
}

}  // namespace zelvaret::x11
