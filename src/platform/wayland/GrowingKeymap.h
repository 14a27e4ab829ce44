#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvaret::wayland {

// The keymap of our virtual keyboard. It only grows: a keysym, once given a
// keycode, keeps it for the keyboard's life, so a key that a program has not
// read yet still means what it meant when it was sent, however many jobs
// follow (XWayland translates keys with the map it holds when it reads them).
//
// Every keysym gets a key of its own, added when first asked for. A keysym
// with a case partner (a and A, é and É, ж and Ж) shares the key with it,
// the upper case on the shifted level, so that Shift held around a letter
// gives the capital as a real keyboard does. Shift, Control, Alt and Super
// are there from the start, on keys of their own, mapped to their modifiers.
//
// The keycodes run from 9 to 255: X clients behind XWayland know no higher
// ones, and 8 is the evdev code 0 that some programs ignore.
class GrowingKeymap {
  public:
    // Where a keysym is: its keycode (XKB numbering, evdev + 8) and whether
    // it is on the shifted level.
    struct Position {
        std::uint32_t keycode = 0;
        bool shifted = false;
        friend bool operator==(const Position&, const Position&) = default;
    };

    static constexpr std::uint32_t kFirstKeycode = 9;
    static constexpr std::uint32_t kLastKeycode = 255;

    // The real modifier masks of the keymap (the core X order).
    static constexpr std::uint32_t kShiftMask = 1u << 0;
    static constexpr std::uint32_t kLockMask = 1u << 1;
    static constexpr std::uint32_t kControlMask = 1u << 2;
    static constexpr std::uint32_t kMod1Mask = 1u << 3;  // Alt
    static constexpr std::uint32_t kMod2Mask = 1u << 4;  // Num Lock
    static constexpr std::uint32_t kMod4Mask = 1u << 6;  // Super

    GrowingKeymap();

    std::optional<Position> find(std::uint32_t keysym) const;
    // Adds keys for the keysyms that have none; false (and nothing added)
    // when they do not all fit.
    bool add(const std::vector<std::uint32_t>& keysyms);
    // Empties the keymap down to the modifiers, for when it is full: the
    // one time keycodes change meaning (the caller lets the programs read
    // what they were sent first).
    void startOver();
    // How many keysyms could still be added without a case partner.
    std::size_t freeKeys() const;
    // Counts the changes: a keymap text with another generation must be sent.
    std::uint64_t generation() const { return generation_; }

    // The modifier a keysym sets while its key is held (Shift_L: kShiftMask),
    // 0 for other keys.
    static std::uint32_t modifierOf(std::uint32_t keysym);
    // The lock a keysym toggles (Caps_Lock: kLockMask, Num_Lock: kMod2Mask), 0
    // for other keys.
    static std::uint32_t lockOf(std::uint32_t keysym);

    // The keymap in the XKB text format, for the compositor.
    std::string text() const;

  private:
    struct KeyEntry {
        std::uint32_t keycode = 0;
        std::uint32_t plain = 0;
        std::uint32_t shifted = 0;  // 0: one level
    };
    std::vector<KeyEntry> keys_;
    std::uint64_t generation_ = 0;
};

}  // namespace zelvaret::wayland
