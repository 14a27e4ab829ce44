/*
 * Types key sequences through a Wayland virtual keyboard whose keymap is extended to fit them.
 * type() first resolves the whole sequence to keysyms, so that a key that cannot be typed fails
 * the job before any key is sent. It then finds room for them in the keymap, makes the keyboard or
 * sends it the changed keymap, and only after that sends the keys. The keyboard, its keymap and
 * the locked modifiers last from one call to the next, while keys held down by a job are released
 * at its end.
 */
#include "platform/wayland/VirtualKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/wayland/WaylandConnection.h"
#include "platform/x11/KeyKeysyms.h"
#include "virtual-keyboard-unstable-v1-client.h"

namespace zelvaret::wayland {

namespace {

constexpr std::uint32_t kKeymapFormatXkbV1 = 1;  // WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

Error notTypeable(const std::string& what) {
    return Error{5, what};
}

struct Step {
    KeyEvent::Action action = KeyEvent::Action::Tap;
    std::uint32_t keysym = 0;
};

// Control characters that have a key are looked up first, since the range check after it would
// refuse them. The other ones below 0x20, 0x7F and values above 0x10FFFF give an error.
Result<Step> resolve(const KeyEvent& event) {
    Step step{event.action, 0};
    const Key& key = event.key;
    if (key.kind == Key::Kind::Character) {
        if (auto control = x11::keysymOfControlCharacter(key.character)) {
            step.keysym = *control;
        } else if (key.character < 0x20 || key.character == 0x7F || key.character > 0x10FFFF) {
            return notTypeable("The character " + std::to_string(key.character) +
                               " cannot be typed");
        } else {
            step.keysym = xkb_utf32_to_keysym(key.character);
        }
    } else if (key.kind == Key::Kind::Named) {
        step.keysym = x11::keysymOfNamedKey(key.named);
    } else {
        auto keysym = x11::keysymOfVirtualCode(key.virtualCode);
        if (!keysym) {
            return notTypeable("The key code " + std::to_string(key.virtualCode) +
                               " has no key on this desktop");
        }
        step.keysym = *keysym;
    }
    if (step.keysym == XKB_KEY_NoSymbol) return notTypeable("A key of the sequence has no keysym");
    return step;
}

// Cut to the protocol's 32 bits, the time wraps round after about 49 days; it serves only as a
// timestamp.
std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

VirtualKeyboard::~VirtualKeyboard() {
    if (keyboard_) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
        // Sends the destroy request out and waits until the compositor has handled it.
        wayland_.roundtrip();
    }
}

void VirtualKeyboard::pause(std::chrono::milliseconds duration) {
    // Events keep being handled meanwhile (windows that open and close).
    wayland_.waitFor([] { return false; }, duration);
}

// A new keyboard gets its keymap before anything else, because the protocol makes a key without a
// keymap an error.
Status VirtualKeyboard::ensureKeyboard() {
    if (keyboard_) return {};
    keyboard_ =
        zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(wayland_.keyboardManager(),
                                                                wayland_.seat());
    if (!keyboard_) return notTypeable("The compositor made no virtual keyboard");
    if (Status sent = sendKeymap(); !sent) return sent;
    pause(kCreateSettle);
    return {};
}

Status VirtualKeyboard::sendKeymap() {
    const std::string text = keymap_.text();
    const int fd = memfd_create("zelvaret-keymap", MFD_CLOEXEC);
    if (fd < 0) return notTypeable("Cannot make the keymap file");
    const std::size_t size = text.size() + 1;  // with its closing zero
    bool written = ::write(fd, text.c_str(), size) == static_cast<ssize_t>(size);
    // libwayland duplicates the descriptor as it queues the request, so ours can be closed
    // straight after.
    if (written) zwp_virtual_keyboard_v1_keymap(keyboard_, kKeymapFormatXkbV1, fd,
                                                static_cast<std::uint32_t>(size));
    ::close(fd);
    if (!written) return notTypeable("Cannot write the keymap file");
    // type() compares this with the keymap's generation to see whether it must be sent again.
    sentGeneration_ = keymap_.generation();
    keymapSent_ = true;
    if (!wayland_.roundtrip()) return notTypeable("The Wayland compositor refused the keymap");
    return {};
}

// The first keycode, 9, goes out as 1. Keycodes below 8 would wrap round, but the keymap starts
// above that.
void VirtualKeyboard::sendKey(std::uint32_t keycode, bool pressed) {
    // The protocol takes evdev codes, XKB keycodes less 8.
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), keycode - 8,
                                pressed ? kPressed : kReleased);
}

// Each call states the whole modifier state, so the locks go along every time; leaving them out
// would switch them off. The two zeros are the latched modifiers and the layout group.
void VirtualKeyboard::sendModifiers(std::uint32_t depressed) {
    zwp_virtual_keyboard_v1_modifiers(keyboard_, depressed, 0, lockedMods_, 0);
}

Status VirtualKeyboard::type(const KeySequence& keys, std::chrono::milliseconds timeout) {
    if (wayland_.broken()) return notTypeable("The connection to the Wayland compositor is broken");
    std::vector<Step> steps;
    steps.reserve(keys.size());
    std::vector<std::uint32_t> keysyms;
    for (const KeyEvent& event : keys) {
        auto step = resolve(event);
        if (!step) return step.error();
        steps.push_back(step.value());
        keysyms.push_back(step.value().keysym);
    }
    // A failed add leaves the keymap as it was, so programs can still read the earlier keys with
    // it during the pause.
    if (!keymap_.add(keysyms)) {
        // Full: keycodes change meaning now, so the keys sent before go first.
        if (keyboard_) pause(kStartOverPause);
        keymap_.startOver();
        if (!keymap_.add(keysyms)) {
            return notTypeable("The keystrokes hold more different characters than the "
                               "virtual keyboard has keys (" +
                               std::to_string(keymap_.freeKeys()) + ")");
        }
    }
    // Noted before ensureKeyboard, which sends the keymap to a keyboard it makes. Only a keyboard
    // from an earlier call may need a newer one, and it then gets time to settle.
    const bool made = keyboard_ != nullptr;
    if (Status ready = ensureKeyboard(); !ready) return ready;
    if (made && keymap_.generation() != sentGeneration_) {
        if (Status sent = sendKeymap(); !sent) return sent;
        pause(kKeymapSettle);
    }

    std::vector<std::uint32_t> held;  // keycodes the job holds down
    // The modifiers of the held keys alone. The Shift that a capital needs for a tap is not
    // counted here.
    std::uint32_t heldMods = 0;
    for (const Step& step : steps) {
        const auto position = keymap_.find(step.keysym);
        if (!position) continue;  // added above
        const std::uint32_t keycode = position->keycode;
        // A lock toggles on a press or a tap, and its release is skipped, so a press and release
        // pair toggles it once, not twice. lockedMods_ keeps the result for later jobs.
        if (const std::uint32_t lock = GrowingKeymap::lockOf(step.keysym)) {
            if (step.action == KeyEvent::Action::Release) continue;
            sendKey(keycode, true);
            sendKey(keycode, false);
            lockedMods_ ^= lock;
            sendModifiers(heldMods);
            continue;
        }
        const std::uint32_t modifier = GrowingKeymap::modifierOf(step.keysym);
        // Keys are compared by keycode, so a and A count as the same key.
        auto wasHeld = std::find(held.begin(), held.end(), keycode);
        if (step.action != KeyEvent::Action::Release && wasHeld == held.end()) {
            // The modifiers must arrive before the key for the program to read it with them.
            // Tapping A with nothing held sends Shift, key down, key up, then no modifiers;
            // tapping it while Shift is held changes no modifiers, as needed equals heldMods.
            const std::uint32_t needed = heldMods | modifier |
                                         (position->shifted ? GrowingKeymap::kShiftMask : 0);
            if (needed != heldMods) sendModifiers(needed);
            sendKey(keycode, true);
            if (step.action == KeyEvent::Action::Press) {
                held.push_back(keycode);
                heldMods |= modifier;
            } else {
                sendKey(keycode, false);
                if (needed != heldMods) sendModifiers(heldMods);
            }
        } else if (step.action != KeyEvent::Action::Press) {
            // A tap of a key the job already holds ends the hold, as a release does. A second
            // press of it matches neither branch and sends nothing.
            if (wasHeld != held.end()) {
                held.erase(wasHeld);
                heldMods &= ~modifier;
                sendKey(keycode, false);
                sendModifiers(heldMods);
            } else if (step.action == KeyEvent::Action::Release) {
                // A release of a key that this job did not press is passed on as it is.
                sendKey(keycode, false);
            }
        }
    }
    // Lets go of what the sequence left down, the last pressed first. The modifiers sent next
    // clear the held ones but keep the locks.
    for (auto it = held.rbegin(); it != held.rend(); ++it) sendKey(*it, false);
    sendModifiers(0);
    if (!wayland_.roundtrip()) return notTypeable("The connection to the Wayland compositor broke");
    // The caller's timeout caps only this last pause.
    pause(std::min(kReadPause, timeout));
    return {};
}

}  // namespace zelvaret::wayland
