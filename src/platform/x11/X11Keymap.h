#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/Error.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

// Where a keysym sits on the keyboard: the key, the group (-1 when the key
// has one group, so that it types the same in every group) and the real
// modifiers that select its level.
struct KeyPosition {
    KeyCode keycode = 0;
    int group = -1;
    unsigned int modifiers = 0;
};

// A snapshot of the keyboard map as XKB has it now, read once per typing job
// (the user may switch layouts between jobs).
class X11Keymap {
  public:
    static Result<X11Keymap> read(Display* display);

    // The best position of a keysym: in the given group if possible, with
    // the fewest modifiers, never needing a modifier that has no key.
    std::optional<KeyPosition> findKeysym(std::uint32_t keysym, int currentGroup) const;
    // The same for the key that types a character.
    std::optional<KeyPosition> findCharacter(char32_t character, int currentGroup) const;
    // Keycodes with no keysym at all, free to bind for the job.
    const std::vector<KeyCode>& spareKeycodes() const { return spare_; }

    // The key that holds a modifier bit (0 Shift, 1 Lock, 2 Control, 3-7
    // Mod1-Mod5), 0 when none does it momentarily (only a lock key, or none).
    KeyCode modifierKey(int bit) const { return modifierKeys_[static_cast<std::size_t>(bit)]; }
    // Whether the bit belongs to a lock key (Caps Lock, Num Lock): such a
    // modifier is set by locking it for one key, not by holding a key.
    bool isLockModifier(int bit) const { return lockModifiers_ & (1u << bit); }
    // Whether the keycode is one of the modifier keys.
    bool isModifierKeycode(KeyCode keycode) const;
    // The modifier bits a modifier key sets, 0 for other keys.
    unsigned int modifierMaskOf(KeyCode keycode) const;

  private:
    bool usable(const KeyPosition& position) const;
    static int cost(const KeyPosition& position, int currentGroup);
    std::optional<KeyPosition> best(const std::vector<KeyPosition>& positions,
                                    int currentGroup) const;

    std::map<std::uint32_t, std::vector<KeyPosition>> byKeysym_;
    std::map<char32_t, std::vector<KeyPosition>> byCharacter_;
    std::vector<KeyCode> spare_;
    std::array<KeyCode, 8> modifierKeys_{};
    unsigned int lockModifiers_ = 0;
    std::vector<std::pair<KeyCode, unsigned int>> allModifierKeycodes_;
};

}  // namespace zelvaret::x11
