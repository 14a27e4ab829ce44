#pragma once

#include <chrono>
#include <cstdint>

#include "platform/Error.h"
#include "platform/KeyStroke.h"
#include "platform/wayland/GrowingKeymap.h"

struct zwp_virtual_keyboard_v1;

namespace zelvaret::wayland {

class WaylandConnection;

// Types key sequences through one virtual keyboard, made at the first job and
// kept for the program's life (a keyboard made per job lost its first key in
// a third of the runs). The compositor hands our keymap to the program with
// the focus when our keys come, so every character is typed exactly whatever
// the user's layout: each keysym has a key of its own (GrowingKeymap), and
// the layout of the user's own keyboard plays no part.
//
// A job:
// 1. Resolves each key to a keysym; the keysyms the keymap lacks are added
//    (the keymap only grows) and the new keymap is sent, then the typer
//    waits kKeymapSettle so that XWayland has passed the new map to its X
//    clients before the first key that needs it. When the keymap is full (247
//    keys), it starts over with this job's keys, after kStartOverPause for
//    the programs to read the keys sent before.
// 2. Sends each key press and release, with the modifiers it needs (the
//    compositor takes the modifier state from us, not from the keys).
// 3. Releases what the job still holds and clears the modifiers.
// 4. Waits for the compositor: a round trip returns once it has handled
//    every key and written the key events to the focused program's
//    connection. Wayland has no "the program has read them" answer, so the
//    typer then waits kReadPause for the program to read them.
class VirtualKeyboard {
  public:
    explicit VirtualKeyboard(WaylandConnection& connection) : wayland_(connection) {}
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard&) = delete;
    VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

    // Fails with number 5 when a key has no keysym, when one job holds more
    // different keys than a keymap can, or when the compositor connection is
    // broken.
    Status type(const KeySequence& keys, std::chrono::milliseconds timeout);

    // After the keyboard is made: the compositor announces it to its clients,
    // and a key sent sooner was lost now and then.
    static constexpr std::chrono::milliseconds kCreateSettle{100};
    // After a new keymap, before the first key that needs it.
    static constexpr std::chrono::milliseconds kKeymapSettle{50};
    // Before a full keymap starts over.
    static constexpr std::chrono::milliseconds kStartOverPause{300};
    // After the compositor has passed the keys on, for the program to read them.
    static constexpr std::chrono::milliseconds kReadPause{20};

    const GrowingKeymap& keymap() const { return keymap_; }

  private:
    Status ensureKeyboard();
    Status sendKeymap();
    void sendKey(std::uint32_t keycode, bool pressed);
    void sendModifiers(std::uint32_t depressed);
    void pause(std::chrono::milliseconds duration);

    WaylandConnection& wayland_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    GrowingKeymap keymap_;
    std::uint64_t sentGeneration_ = 0;
    bool keymapSent_ = false;
    std::uint32_t lockedMods_ = 0;
};

}  // namespace zelvaret::wayland
