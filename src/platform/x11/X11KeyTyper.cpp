#include "platform/x11/X11KeyTyper.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/x11/KeyKeysyms.h"
#include "platform/x11/X11ClientPing.h"
#include "platform/x11/KeysymUnicode.h"
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Headers.h"
#include "platform/x11/X11Keymap.h"

namespace zelvaret::x11 {

namespace {

constexpr unsigned int kAllModifiers = 0xFF;

// One key event of the sequence, resolved against the keymap.
struct Step {
    enum class Kind { Modifier, Lock, Key };
    KeyEvent::Action action = KeyEvent::Action::Tap;
    Kind kind = Kind::Key;
    // What to look up: a character (by the character it types) or a keysym.
    char32_t character = 0;
    std::uint32_t keysym = 0;
    // Set when no key of the keymap has it: the keysym to bind.
    std::uint32_t missingKeysym = 0;
};

Error notTypeable(const std::string& what) {
    return Error{5, what};
}

Step::Kind kindOfKeysym(std::uint32_t keysym) {
    switch (keysym) {
        case XK_Shift_L:
        case XK_Shift_R:
        case XK_Control_L:
        case XK_Control_R:
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Super_L:
        case XK_Super_R:
            return Step::Kind::Modifier;
        case XK_Caps_Lock:
        case XK_Num_Lock:
        case XK_Scroll_Lock:
            return Step::Kind::Lock;
        default:
            return Step::Kind::Key;
    }
}

Result<Step> resolve(const KeyEvent& event, const X11Keymap& keymap, int group) {
    Step step;
    step.action = event.action;
    const Key& key = event.key;
    if (key.kind == Key::Kind::Character) {
        if (auto control = keysymOfControlCharacter(key.character)) {
            step.keysym = *control;
        } else if (key.character < 0x20 || key.character == 0x7F || key.character > 0x10FFFF) {
            return notTypeable("The character " + std::to_string(key.character) +
                               " cannot be typed");
        } else {
            step.character = key.character;
            if (!keymap.findCharacter(key.character, group)) {
                step.missingKeysym = unicodeToKeysym(key.character);
            }
            return step;
        }
    } else if (key.kind == Key::Kind::Named) {
        step.keysym = keysymOfNamedKey(key.named);
    } else {
        auto keysym = keysymOfVirtualCode(key.virtualCode);
        if (!keysym) {
            return notTypeable("The key code " + std::to_string(key.virtualCode) +
                               " has no key on this desktop");
        }
        step.keysym = *keysym;
    }
    step.kind = kindOfKeysym(step.keysym);
    auto position = keymap.findKeysym(step.keysym, group);
    if (step.kind != Step::Kind::Key) {
        // Modifiers and locks only work on their own keys.
        if (!position ||
            (step.kind == Step::Kind::Modifier && !keymap.isModifierKeycode(position->keycode))) {
            return notTypeable("The keyboard map has no key for " +
                               std::string(XKeysymToString(step.keysym)));
        }
    } else if (!position) {
        step.missingKeysym = step.keysym;
    }
    return step;
}

// Splits the steps into rounds that each need at most `spare` distinct
// keysyms bound; returns the index where each round ends.
std::vector<std::size_t> roundEnds(const std::vector<Step>& steps, std::size_t spare) {
    std::vector<std::size_t> ends;
    std::vector<std::uint32_t> bound;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::uint32_t keysym = steps[i].missingKeysym;
        if (keysym == 0 || std::find(bound.begin(), bound.end(), keysym) != bound.end()) continue;
        if (bound.size() == spare) {
            ends.push_back(i);
            bound.clear();
        }
        bound.push_back(keysym);
    }
    ends.push_back(steps.size());
    return ends;
}

// The state of one typing job: what it changed on the keyboard, so that all
// of it is put back however the job ends.
class TypingJob {
  public:
    TypingJob(Display* display, const X11Keymap& keymap) : display_(display), keymap_(keymap) {}

    ~TypingJob() {
        finishTyping();
        bind({});
        XSync(display_, False);
    }

    void start() {
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        originalGroup_ = state.locked_group;
        group_ = originalGroup_;
        lockedMods_ = state.locked_mods;
        // Keys the user holds (Shift, AltGr ...) would change what we type.
        char keys[32] = {};
        XQueryKeymap(display_, keys);
        for (int code = 8; code < 256; ++code) {
            auto keycode = static_cast<KeyCode>(code);
            bool down = keys[code / 8] & (1 << (code % 8));
            if (down && keymap_.isModifierKeycode(keycode)) {
                userHeld_.push_back(keycode);
                XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
            }
        }
        if (state.latched_mods) XkbLatchModifiers(display_, XkbUseCoreKbd, kAllModifiers, 0);
        if (lockedMods_) XkbLockModifiers(display_, XkbUseCoreKbd, kAllModifiers, 0);
        started_ = true;
    }

    // Binds each keysym to its own spare keycode (one level, so that Shift
    // does not change it); an empty list unbinds what the job bound. All of
    // it goes in one XKB request: every change makes every client (and the
    // window manager, which grabs its keys again) fetch the map, so one
    // change instead of one per key keeps a busy desktop responsive. Keys
    // between the spare ones are sent back as they are.
    void bind(const std::vector<std::uint32_t>& keysyms) {
        const auto& spare = keymap_.spareKeycodes();
        std::size_t count = std::max(keysyms.size(), boundCount_);
        boundCount_ = keysyms.size();
        bound_.clear();
        if (count == 0) return;
        XkbDescPtr xkb = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!xkb) return;
        XkbMapChangesRec changes{};
        int oneLevel[XkbNumKbdGroups] = {XkbOneLevelIndex};
        for (std::size_t i = 0; i < count; ++i) {
            KeyCode keycode = spare[i];
            KeySym keysym = i < keysyms.size() ? keysyms[i] : NoSymbol;
            if (keysym == NoSymbol) {
                XkbChangeTypesOfKey(xkb, keycode, 0, XkbGroup1Mask, oneLevel, &changes);
                continue;
            }
            XkbChangeTypesOfKey(xkb, keycode, 1, XkbGroup1Mask, oneLevel, &changes);
            if (KeySym* symbols = XkbResizeKeySyms(xkb, keycode, 1)) symbols[0] = keysym;
            bound_[keysyms[i]] = keycode;
        }
        changes.changed |= XkbKeySymsMask;
        changes.first_key_sym = spare[0];
        changes.num_key_syms = static_cast<unsigned char>(spare[count - 1] - spare[0] + 1);
        XkbChangeMap(display_, xkb, &changes);
        XkbFreeKeyboard(xkb, 0, True);
    }

    void type(const Step& step, const X11Keymap& keymap) {
        KeyCode keycode = 0;
        int group = -1;
        unsigned int modifiers = 0;
        if (step.missingKeysym) {
            keycode = bound_.at(step.missingKeysym);
        } else {
            auto position = step.character ? keymap.findCharacter(step.character, group_)
                                           : keymap.findKeysym(step.keysym, group_);
            if (!position) return;  // resolve() checked this
            keycode = position->keycode;
            group = position->group;
            modifiers = position->modifiers;
        }
        switch (step.kind) {
            case Step::Kind::Modifier:
                typeModifier(step.action, keycode);
                break;
            case Step::Kind::Lock:
                if (step.action != KeyEvent::Action::Release) tapLock(keycode);
                break;
            case Step::Kind::Key:
                typeKey(step.action, keycode, group, modifiers);
                break;
        }
        XSync(display_, False);
    }

    // Puts back the keys, locks and group of the user (idempotent).
    void finishTyping() {
        if (!started_) return;
        started_ = false;
        for (auto it = jobHeld_.rbegin(); it != jobHeld_.rend(); ++it) {
            XTestFakeKeyEvent(display_, *it, False, CurrentTime);
        }
        jobHeld_.clear();
        for (KeyCode keycode : userHeld_) XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
        XkbLockModifiers(display_, XkbUseCoreKbd, kAllModifiers, lockedMods_);
        if (group_ != originalGroup_)
            XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned int>(originalGroup_));
        XSync(display_, False);
    }

  private:
    unsigned int heldMask() const {
        unsigned int mask = 0;
        for (KeyCode keycode : jobHeld_) mask |= keymap_.modifierMaskOf(keycode);
        return mask;
    }

    void typeModifier(KeyEvent::Action action, KeyCode keycode) {
        auto held = std::find(jobHeld_.begin(), jobHeld_.end(), keycode);
        if (action != KeyEvent::Action::Release && held == jobHeld_.end()) {
            XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
            if (action == KeyEvent::Action::Press) jobHeld_.push_back(keycode);
        }
        if (action != KeyEvent::Action::Press) {
            if (held != jobHeld_.end() || action == KeyEvent::Action::Tap) {
                XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
            }
            if (held != jobHeld_.end()) jobHeld_.erase(held);
        }
    }

    // A lock key typed on purpose changes the lock the user ends up with:
    // toggle it from the user's state, then clear it again for our keys.
    void tapLock(KeyCode keycode) {
        XkbLockModifiers(display_, XkbUseCoreKbd, kAllModifiers, lockedMods_);
        XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
        XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
        XSync(display_, False);
        XkbStateRec state{};
        XkbGetState(display_, XkbUseCoreKbd, &state);
        lockedMods_ = state.locked_mods;
        XkbLockModifiers(display_, XkbUseCoreKbd, kAllModifiers, 0);
    }

    void typeKey(KeyEvent::Action action, KeyCode keycode, int group, unsigned int modifiers) {
        if (action == KeyEvent::Action::Release) {
            XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
            return;
        }
        if (group >= 0 && group != group_) {
            XkbLockGroup(display_, XkbUseCoreKbd, static_cast<unsigned int>(group));
            group_ = group;
        }
        unsigned int extra = modifiers & ~heldMask();
        std::vector<KeyCode> pressed;
        unsigned int locked = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (!(extra & (1u << bit))) continue;
            if (KeyCode modifierKey = keymap_.modifierKey(bit)) {
                XTestFakeKeyEvent(display_, modifierKey, True, CurrentTime);
                pressed.push_back(modifierKey);
            } else {
                locked |= 1u << bit;
            }
        }
        if (locked) XkbLockModifiers(display_, XkbUseCoreKbd, locked, locked);
        // Press and release without a pause: a stall would start autorepeat.
        XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
        if (action == KeyEvent::Action::Tap) {
            XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
        }
        if (locked) XkbLockModifiers(display_, XkbUseCoreKbd, locked, 0);
        for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) {
            XTestFakeKeyEvent(display_, *it, False, CurrentTime);
        }
    }

    Display* display_;
    const X11Keymap& keymap_;
    bool started_ = false;
    int originalGroup_ = 0;
    int group_ = 0;
    unsigned int lockedMods_ = 0;
    std::vector<KeyCode> userHeld_;
    std::vector<KeyCode> jobHeld_;
    std::map<std::uint32_t, KeyCode> bound_;
    std::size_t boundCount_ = 0;
};

}  // namespace

Status X11KeyTyper::type(const KeySequence& keys, std::chrono::milliseconds timeout) {
    if (x_.broken()) return notTypeable("The connection to the X display is broken");
    if (std::string missing = x_.missingForTyping(); !missing.empty()) {
        return notTypeable(missing);
    }
    Display* display = x_.display();
    x_.pumpEvents();
    auto keymap = X11Keymap::read(display);
    if (!keymap) return keymap.error();

    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    std::vector<Step> steps;
    steps.reserve(keys.size());
    for (const KeyEvent& event : keys) {
        auto step = resolve(event, keymap.value(), state.locked_group);
        if (!step) return step.error();
        steps.push_back(step.value());
    }
    const std::size_t spare = keymap.value().spareKeycodes().size();
    bool needsSpare =
        std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.missingKeysym != 0; });
    if (needsSpare && spare == 0) {
        return notTypeable("The keyboard map has no free key for characters it lacks");
    }

    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Window target = (focus == None || focus == PointerRoot) ? 0 : windows_.clientOf(focus);
    if (target == 0) target = windows_.foreground();

    ErrorTrap trap(display);
    TypingJob job(display, keymap.value());
    job.start();
    // An Xlib program reads the keyboard map when it looks up its first key
    // and only then asks to hear of map changes: a change made while it does
    // so never reaches it, and it reads the spare keycodes as empty keys.
    // The key the user holds (and our release of it) may be that first key,
    // still unread: let the target read it before the map changes.
    if (needsSpare) waitUntilProcessed(target, timeout);
    std::size_t begin = 0;
    const auto ends = roundEnds(steps, std::max<std::size_t>(spare, 1));
    for (std::size_t r = 0; r < ends.size(); ++r) {
        std::vector<std::uint32_t> keysyms;
        for (std::size_t i = begin; i < ends[r]; ++i) {
            std::uint32_t keysym = steps[i].missingKeysym;
            if (keysym && std::find(keysyms.begin(), keysyms.end(), keysym) == keysyms.end()) {
                keysyms.push_back(keysym);
            }
        }
        if (r > 0) waitUntilProcessed(target, timeout);  // the last round's keys first
        if (!keysyms.empty() || r > 0) job.bind(keysyms);
        for (std::size_t i = begin; i < ends[r]; ++i) job.type(steps[i], keymap.value());
        begin = ends[r];
    }
    job.finishTyping();
    waitUntilProcessed(target, timeout);
    if (trap.failed()) return notTypeable("Typing failed: " + trap.description());
    return {};
}

void X11KeyTyper::waitUntilProcessed(Window client, std::chrono::milliseconds timeout) {
    if (!answersPing(windows_, x_, client)) {
        x_.waitFor([] { return false; }, std::min(kNoPingDelay, timeout));
        return;
    }
    (void)pingClient(x_, client, timeout);
}

}  // namespace zelvaret::x11
