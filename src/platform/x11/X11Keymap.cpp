/*
 * Turns the server's XKB tables into lookups from a keysym or a character to the key positions
 * that produce it. read() does all the server work: it walks the keycodes to fill the position
 * maps and the spare list, then reads the modifier mapping to learn which key holds each bit and
 * which bits belong to lock keys. The lookups then work on that snapshot alone, where best() drops
 * positions whose modifiers cannot be produced and takes the cheapest. A layout change after
 * read() goes unseen until the map is read again.
 */
#include "platform/x11/X11Keymap.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/x11/KeysymUnicode.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11 {

namespace {

bool isLockKeysym(KeySym keysym) {
    return keysym == XK_Caps_Lock || keysym == XK_Shift_Lock || keysym == XK_Num_Lock ||
           keysym == XK_Scroll_Lock;
}

// The real modifiers that select a level of a key type; nothing when no
// combination does. Of several combinations the one with the fewest
// modifiers wins, and Shift beats Lock (Lock is cleared while typing).
std::optional<unsigned int> modifiersForLevel(const XkbKeyTypeRec& type, int level) {
    // A combination that a key type does not list gives level 0, so no modifiers at all reach it
    // and there is no entry to look for.
    if (level == 0) return 0u;
    std::optional<unsigned int> found;
    for (int i = 0; i < type.map_count; ++i) {
        const XkbKTMapEntryRec& entry = type.map[i];
        // An inactive entry depends on a virtual modifier bound to no real one, so its mask would
        // not select the level.
        if (!entry.active || entry.level != level) continue;
        unsigned int mask = entry.mods.mask;
        // Doubling the count leaves room for the tie-break: Shift weighs 2, Lock 3 and any two
        // modifiers without Lock 4.
        auto weight = [](unsigned int m) {
            return std::popcount(m) * 2 + ((m & LockMask) ? 1 : 0);
        };
        if (!found || weight(mask) < weight(*found)) found = mask;
    }
    return found;
}

// Owns the description, so that each way out of read() frees it.
struct XkbMap {
    XkbDescPtr desc = nullptr;
    ~XkbMap() {
        if (desc) XkbFreeKeyboard(desc, 0, True);
    }
};

}  // namespace

Result<X11Keymap> X11Keymap::read(Display* display) {
    XkbMap map;
    map.desc = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!map.desc || !map.desc->map) return Error{5, "Cannot read the keyboard map (XkbGetMap)"};
    X11Keymap keymap;
    XkbDescPtr xkb = map.desc;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
        auto keycode = static_cast<KeyCode>(code);
        int groups = XkbKeyNumGroups(xkb, keycode);
        bool empty = true;
        for (int group = 0; group < groups; ++group) {
            const XkbKeyTypeRec* type = XkbKeyKeyType(xkb, keycode, group);
            int width = XkbKeyGroupWidth(xkb, keycode, group);
            for (int level = 0; level < width; ++level) {
                KeySym keysym = XkbKeySymEntry(xkb, keycode, level, group);
                if (keysym == NoSymbol) continue;
                // Set before the modifiers are looked up: a key whose keysyms cannot be reached is
                // still in use and must not be offered as spare.
                empty = false;
                auto modifiers = modifiersForLevel(*type, level);
                if (!modifiers) continue;
                KeyPosition position{keycode, groups == 1 ? -1 : group, *modifiers};
                keymap.byKeysym_[static_cast<std::uint32_t>(keysym)].push_back(position);
                if (char32_t c = keysymToUnicode(static_cast<std::uint32_t>(keysym))) {
                    keymap.byCharacter_[c].push_back(position);
                }
            }
        }
        if (empty) keymap.spare_.push_back(keycode);
    }

    XModifierKeymap* modmap = XGetModifierMapping(display);
    if (!modmap) return Error{5, "Cannot read the modifier map (XGetModifierMapping)"};
    for (int bit = 0; bit < 8; ++bit) {
        bool onlyLocks = true;
        bool any = false;
        for (int i = 0; i < modmap->max_keypermod; ++i) {
            // The map is a flat table of eight rows: with 4 keys per modifier, Control (bit 2) has
            // entries 8 to 11. Unused entries are 0.
            KeyCode keycode = modmap->modifiermap[bit * modmap->max_keypermod + i];
            if (keycode == 0) continue;
            keymap.allModifierKeycodes_.emplace_back(keycode, 1u << bit);
            any = true;
            KeySym keysym = XkbKeycodeToKeysym(display, keycode, 0, 0);
            if (isLockKeysym(keysym)) continue;
            onlyLocks = false;
            // The first key that is not a lock key holds the bit; further ones, such as a right
            // Shift, are only remembered as modifier keycodes.
            if (keymap.modifierKeys_[static_cast<std::size_t>(bit)] == 0) {
                keymap.modifierKeys_[static_cast<std::size_t>(bit)] = keycode;
            }
        }
        // A bit shared by a lock key and an ordinary key can be held, so it is not a lock
        // modifier.
        if (any && onlyLocks) keymap.lockModifiers_ |= 1u << bit;
    }
    XFreeModifiermap(modmap);
    // A modifier key is never a spare key, even when it has no keysym.
    std::erase_if(keymap.spare_, [&](KeyCode k) { return keymap.isModifierKeycode(k); });
    return keymap;
}

bool X11Keymap::isModifierKeycode(KeyCode keycode) const {
    return modifierMaskOf(keycode) != 0;
}

// A keycode may stand under several bits, so the whole list is searched: one under Mod1 and Mod4
// gives 0x08 | 0x40 = 0x48.
unsigned int X11Keymap::modifierMaskOf(KeyCode keycode) const {
    unsigned int mask = 0;
    for (const auto& [code, bits] : allModifierKeycodes_) {
        if (code == keycode) mask |= bits;
    }
    return mask;
}

bool X11Keymap::usable(const KeyPosition& position) const {
    for (int bit = 0; bit < 8; ++bit) {
        if (!(position.modifiers & (1u << bit))) continue;
        if (modifierKey(bit) == 0 && !isLockModifier(bit)) return false;
    }
    return true;
}

// Eight modifier bits cost at most 8, so the 10 for a group change outweighs them: two modifiers
// in the current group (2) beat a plain key in another (10).
int X11Keymap::cost(const KeyPosition& position, int currentGroup) {
    int cost = std::popcount(position.modifiers);
    if (position.group >= 0 && position.group != currentGroup) cost += 10;
    return cost;
}

std::optional<KeyPosition> X11Keymap::best(const std::vector<KeyPosition>& positions,
                                           int currentGroup) const {
    std::optional<KeyPosition> chosen;
    int chosenCost = std::numeric_limits<int>::max();
    for (const KeyPosition& position : positions) {
        if (!usable(position)) continue;
        int c = cost(position, currentGroup);
        // Strictly less, so of equal costs the first position found, the one with the lowest
        // keycode, stays.
        if (c < chosenCost) {
            chosen = position;
            chosenCost = c;
        }
    }
    return chosen;
}

std::optional<KeyPosition> X11Keymap::findKeysym(std::uint32_t keysym, int currentGroup) const {
    auto it = byKeysym_.find(keysym);
    if (it == byKeysym_.end()) return std::nullopt;
    return best(it->second, currentGroup);
}

std::optional<KeyPosition> X11Keymap::findCharacter(char32_t character, int currentGroup) const {
    auto it = byCharacter_.find(character);
    if (it == byCharacter_.end()) return std::nullopt;
    return best(it->second, currentGroup);
}

}  // namespace zelvaret::x11
