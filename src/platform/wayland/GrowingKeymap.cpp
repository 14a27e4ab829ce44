/*
 * Keeps a list of keys, each holding one keysym or a lower and upper case pair, and writes it out
 * as an XKB keymap in text form. Callers add the keysyms they need, look up the keycode and level
 * with find, and take the text again once the keys have changed. A key keeps its keycode while
 * others are added; only startOver drops the list, which makes earlier positions stale.
 */
#include "platform/wayland/GrowingKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <set>

namespace zelvaret::wayland {

namespace {

// The case pair a keysym belongs to: {lower, upper}, or {keysym, 0} when it
// has no partner.
std::pair<std::uint32_t, std::uint32_t> casePair(std::uint32_t keysym) {
    const std::uint32_t lower = xkb_keysym_to_lower(keysym);
    const std::uint32_t upper = xkb_keysym_to_upper(keysym);
    // For XKB_KEY_a or XKB_KEY_A this gives {a, A}; a digit has equal cases and gives {digit, 0}.
    if (lower == upper || lower == 0 || upper == 0) return {keysym, 0};
    return {lower, upper};
}

std::string keysymName(std::uint32_t keysym) {
    char name[64] = {};
    // NoSymbol is a name XKB accepts, so a keysym without a name still leaves the keymap parsable.
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0) return "NoSymbol";
    return name;
}

std::string keyName(std::uint32_t keycode) {
    return "<K" + std::to_string(keycode) + ">";
}

const char* modifierName(std::uint32_t mask) {
    switch (mask) {
        case GrowingKeymap::kShiftMask:
            return "Shift";
        case GrowingKeymap::kLockMask:
            return "Lock";
        case GrowingKeymap::kControlMask:
            return "Control";
        case GrowingKeymap::kMod1Mask:
            return "Mod1";
        case GrowingKeymap::kMod2Mask:
            return "Mod2";
        case GrowingKeymap::kMod4Mask:
            return "Mod4";
        default:
            return nullptr;
    }
}

}  // namespace

GrowingKeymap::GrowingKeymap() {
    add({XKB_KEY_Shift_L, XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Super_L});
}

void GrowingKeymap::startOver() {
    keys_.clear();
    // Going through add also advances the generation, so the reset counts as a change.
    add({XKB_KEY_Shift_L, XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Super_L});
}

std::optional<GrowingKeymap::Position> GrowingKeymap::find(std::uint32_t keysym) const {
    for (const KeyEntry& key : keys_) {
        if (key.plain == keysym) return Position{key.keycode, false};
        // Zero marks a key without a partner and must not match a search for keysym 0.
        if (key.shifted != 0 && key.shifted == keysym) return Position{key.keycode, true};
    }
    return std::nullopt;
}

// Adds all the missing keysyms or none: on false, keys and generation stay as they were. For {a,
// A, 1}, a brings the pair, A is already seen and 1 gets its own key, so two keys are needed.
bool GrowingKeymap::add(const std::vector<std::uint32_t>& keysyms) {
    std::vector<KeyEntry> added;
    std::set<std::uint32_t> seen;
    for (std::uint32_t keysym : keysyms) {
        if (keysym == 0 || find(keysym) || seen.count(keysym)) continue;
        auto [plain, shifted] = casePair(keysym);
        // A lone modifier or lock stays on one level: Shift must not change it.
        if (modifierOf(keysym) || lockOf(keysym)) shifted = 0;
        seen.insert(plain);
        if (shifted) seen.insert(shifted);
        added.push_back({0, plain, shifted});
    }
    if (added.empty()) return true;
    if (added.size() > freeKeys()) return false;
    // Keycodes have no gaps, because keys are only appended or all cleared; the list size
    // therefore gives the next free one.
    std::uint32_t next = kFirstKeycode + static_cast<std::uint32_t>(keys_.size());
    for (KeyEntry& key : added) {
        key.keycode = next++;
        keys_.push_back(key);
    }
    ++generation_;
    return true;
}

std::size_t GrowingKeymap::freeKeys() const {
    // Both end keycodes are usable, hence the + 1. The subtraction cannot wrap, since add refuses
    // more keys than are free.
    return (kLastKeycode - kFirstKeycode + 1) - keys_.size();
}

std::uint32_t GrowingKeymap::modifierOf(std::uint32_t keysym) {
    switch (keysym) {
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R:
            return kShiftMask;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R:
            return kControlMask;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
            return kMod1Mask;
        case XKB_KEY_Super_L:
        case XKB_KEY_Super_R:
            return kMod4Mask;
        default:
            return 0;
    }
}

std::uint32_t GrowingKeymap::lockOf(std::uint32_t keysym) {
    switch (keysym) {
        case XKB_KEY_Caps_Lock:
            return kLockMask;
        case XKB_KEY_Num_Lock:
            return kMod2Mask;
        default:
            return 0;
    }
}

std::string GrowingKeymap::text() const {
    std::string out = "xkb_keymap {\n  xkb_keycodes \"zelvaret\" {\n";
    out += "    minimum = 8;\n    maximum = " + std::to_string(kLastKeycode) + ";\n";
    for (const KeyEntry& key : keys_) {
        out += "    " + keyName(key.keycode) + " = " + std::to_string(key.keycode) + ";\n";
    }
    out += "  };\n";
    out += "  xkb_types \"zelvaret\" { include \"complete\" };\n";
    out += "  xkb_compatibility \"zelvaret\" { include \"complete\" };\n";
    out += "  xkb_symbols \"zelvaret\" {\n";
    for (const KeyEntry& key : keys_) {
        out += "    key " + keyName(key.keycode) + " { [ " + keysymName(key.plain);
        if (key.shifted) out += ", " + keysymName(key.shifted);
        out += " ] };\n";
    }
    for (const KeyEntry& key : keys_) {
        // No keysym is both a modifier and a lock, so at most one bit is set; ordinary keys give
        // 0, have no name and get no modifier_map line.
        const std::uint32_t mask = modifierOf(key.plain) | lockOf(key.plain);
        if (const char* name = modifierName(mask)) {
            out += "    modifier_map " + std::string(name) + " { " + keyName(key.keycode) +
                   " };\n";
        }
    }
    out += "  };\n};\n";
    return out;
}

}  // namespace zelvaret::wayland
