// Typing into a real X client under Xvfb: every character exactly, under
// several layouts (with dead keys among them), with the user holding Shift or
// AltGr or with Caps Lock on, without a window manager and with openbox.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "X11TestEnvironment.h"
#include "platform/x11/DesktopPlatform.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Headers.h"

namespace zelvaret::x11::testing {
namespace {

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Polls for the recorder's file to change (it is no X event to wait for).
bool eventually(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

KeySequence characters(std::u32string_view text) {
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return keys;
}

KeyEvent tap(NamedKey k) {
    return {KeyEvent::Action::Tap, Key::namedKey(k)};
}
KeyEvent tap(char32_t c) {
    return {KeyEvent::Action::Tap, Key::characterKey(c)};
}
KeyEvent code(int vk) {
    return {KeyEvent::Action::Tap, Key::code(vk)};
}
KeyEvent press(NamedKey k) {
    return {KeyEvent::Action::Press, Key::namedKey(k)};
}
KeyEvent release(NamedKey k) {
    return {KeyEvent::Action::Release, Key::namedKey(k)};
}

std::u32string printableAscii() {
    std::u32string text;
    for (char32_t c = 0x20; c < 0x7F; ++c) text += c;
    return text;
}

// Texts that must arrive exactly as typed on every layout.
const std::u32string kTexts[] = {
    printableAscii(),
    U"é É € ß ñ Ñ ü Ö ç ¿¡ © ° µ",
    U"Привет, мир! Ёё Ъъ Щщ",
    U"Grüße aus Köln — 10 € & 5 ¥ ✓ «quoted» 中文",
    U"aA1!zZyY@^`´~°§",
    // What the layouts have as dead keys (de, fr, us(intl)): each must come
    // out as the character itself, alone, twice in a row and before a letter.
    U"^`´¨~¸˛˘ˇ˝˙˚¯'\" ^^``´´''~~ ^a`e´i¨o~n'u\"y âàáäãåç ÂÀÉÏÑ",
};

// Something the user does to the keyboard before the program types.
enum class Held { Nothing, Shift, AltGr, CapsLock };

const char* nameOf(Held held) {
    switch (held) {
        case Held::Nothing:
            return "Nothing";
        case Held::Shift:
            return "ShiftHeld";
        case Held::AltGr:
            return "AltGrHeld";
        case Held::CapsLock:
            return "CapsLockOn";
    }
    return "";
}

// The user's own keyboard: a second connection that holds keys and locks.
class UserKeyboard {
  public:
    explicit UserKeyboard(const std::string& display) {
        auto opened = X11Connection::open(display);
        if (opened) connection_ = std::move(opened).value();
    }
    ~UserKeyboard() {
        if (!connection_) return;
        if (held_) XTestFakeKeyEvent(d(), held_, False, CurrentTime);
        XkbLockModifiers(d(), XkbUseCoreKbd, LockMask, 0);
        XSync(d(), False);
    }
    bool ok() const { return connection_ != nullptr; }
    Display* d() const { return connection_->display(); }

    // Holds Shift_L or ISO_Level3_Shift (AltGr) down; false without such a key.
    bool hold(KeySym modifier) {
        held_ = XKeysymToKeycode(d(), modifier);
        if (!held_) return false;
        XTestFakeKeyEvent(d(), held_, True, CurrentTime);
        XSync(d(), False);
        return true;
    }
    // Turns Caps Lock on with its key, as the user does.
    void lockCaps() {
        KeyCode caps = XKeysymToKeycode(d(), XK_Caps_Lock);
        XTestFakeKeyEvent(d(), caps, True, CurrentTime);
        XTestFakeKeyEvent(d(), caps, False, CurrentTime);
        XSync(d(), False);
    }
    void lockGroup(unsigned int group) {
        XkbLockGroup(d(), XkbUseCoreKbd, group);
        XSync(d(), False);
    }
    bool heldDown() const {
        char keys[32] = {};
        XQueryKeymap(d(), keys);
        return held_ && (keys[held_ / 8] & (1 << (held_ % 8)));
    }
    XkbStateRec state() const {
        XkbStateRec s{};
        XkbGetState(d(), XkbUseCoreKbd, &s);
        return s;
    }

  private:
    std::unique_ptr<X11Connection> connection_;
    KeyCode held_ = 0;
};

// A display with a layout, the recorder in front, and the desktop platform.
class TypingScene {
  public:
    // Empty when the scene is set, else the step that failed.
    std::string start(WindowManager wm, const std::string& layouts,
                      std::vector<std::string> args = {}) {
        display = VirtualDisplay::start(wm);
        if (!display) return "no virtual display";
        if (!display->setLayout(layouts)) return "setxkbmap failed";
        platform = std::make_unique<DesktopPlatform>(display->name());
        if (!platform->connectionError().empty()) return platform->connectionError();
        recorder = RecorderClient::start(*display, "Recorder", std::move(args));
        if (!recorder) return "the recorder did not start";
        if (!platform->activateWindow(recorder->window())) return "the recorder was not activated";
        user = std::make_unique<UserKeyboard>(display->name());
        return user->ok() ? "" : "no connection for the user's keyboard";
    }
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<DesktopPlatform> platform;
    std::unique_ptr<RecorderClient> recorder;
    std::unique_ptr<UserKeyboard> user;
};

// --- Exact text under layouts and held keys ------------------------------------

struct LayoutCase {
    std::string layouts;
    unsigned int group;  // the group the user has active
};

using TypingParam = std::tuple<WindowManager, LayoutCase, Held>;

class ExactTextTest : public ::testing::TestWithParam<TypingParam> {};

TEST_P(ExactTextTest, EveryCharacterArrivesExactlyAndTheKeyboardIsPutBack) {
    auto [wm, layout, held] = GetParam();
    TypingScene scene;
    ASSERT_EQ(scene.start(wm, layout.layouts), "");
    if (layout.group) scene.user->lockGroup(layout.group);
    if (held == Held::Shift || held == Held::AltGr) {
        ASSERT_TRUE(scene.user->hold(held == Held::Shift ? XK_Shift_L : XK_ISO_Level3_Shift));
    }
    if (held == Held::CapsLock) scene.user->lockCaps();
    ASSERT_EQ((scene.user->state().locked_mods & LockMask) != 0, held == Held::CapsLock);

    for (const std::u32string& text : kTexts) {
        Status typed = scene.platform->typeKeys(characters(text));
        ASSERT_TRUE(typed.ok()) << typed.error().description;
        EXPECT_EQ(scene.recorder->takeRecorded(), utf8(text));
    }
    XkbStateRec state = scene.user->state();
    EXPECT_EQ(state.locked_group, layout.group);
    EXPECT_EQ((state.locked_mods & LockMask) != 0, held == Held::CapsLock);
    EXPECT_EQ(scene.user->heldDown(), held == Held::Shift || held == Held::AltGr);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ExactTextTest,
    ::testing::Combine(::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                       ::testing::Values(LayoutCase{"us", 0}, LayoutCase{"de", 0},
                                         LayoutCase{"fr", 0}, LayoutCase{"us(intl)", 0},
                                         LayoutCase{"us,ru", 1}),
                       ::testing::Values(Held::Nothing, Held::Shift, Held::AltGr, Held::CapsLock)),
    [](const ::testing::TestParamInfo<TypingParam>& info) {
        std::string layout = std::get<1>(info.param).layouts;
        std::erase_if(layout, [](char c) { return c == ',' || c == '(' || c == ')'; });
        return std::string(nameOf(std::get<0>(info.param))) + "_" + layout + "_" +
               nameOf(std::get<2>(info.param));
    });

// --- Named keys, modifiers, codes, and the waits --------------------------------------

class KeyTyperTest : public ::testing::TestWithParam<WindowManager> {};

TEST_P(KeyTyperTest, NamedKeysCodesAndModifiersArriveAsTheirKeys) {
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us"), "");
    struct Case {
        const char* what;
        KeySequence keys;
        std::string expected;
    };
    const Case cases[] = {
        {"Shift around a group",
         {press(NamedKey::Shift), tap(U'a'), tap(U'1'), release(NamedKey::Shift)},
         "A!"},
        {"Control", {press(NamedKey::Control), tap(U'c'), release(NamedKey::Control)}, "<C-c>"},
        {"Alt", {press(NamedKey::Alt), tap(U'f'), release(NamedKey::Alt)}, "<M-f>"},
        {"editing keys",
         {tap(NamedKey::Tab), tap(NamedKey::Enter), tap(NamedKey::Backspace), tap(NamedKey::Escape),
          tap(NamedKey::Delete)},
         "<Tab><Return><BackSpace><Escape><Delete>"},
        {"keypad 5 without Num Lock", {tap(NamedKey::Clear), code(12)}, "<KP_Begin><KP_Begin>"},
        {"codes", {code(13), code(0x41), code(0x74), code(0x65)}, "<Return>a<F5>5"},
        {"repeats",
         {tap(NamedKey::Down), tap(NamedKey::Down), tap(NamedKey::Down)},
         "<Down><Down><Down>"},
        {"a key the map lacks", {tap(NamedKey::F16)}, "<F16>"},
        {"line end and tab characters", {tap(U'x'), tap(U'\n'), tap(U'\t')}, "x<Return><Tab>"},
    };
    for (const Case& c : cases) {
        Status typed = scene.platform->typeKeys(c.keys);
        ASSERT_TRUE(typed.ok()) << c.what << ": " << typed.error().description;
        EXPECT_EQ(scene.recorder->takeRecorded(), c.expected) << c.what;
    }
    // Nothing is left pressed: plain letters come out plain.
    ASSERT_TRUE(scene.platform->typeKeys(characters(U"ok")).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), "ok");
}

TEST_P(KeyTyperTest, ALockKeyInTheTextChangesTheLockTheUserIsLeftWith) {
    // {CAPSLOCK} toggles Caps Lock for good; characters stay exact meanwhile.
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us"), "");
    for (bool on : {true, false}) {
        ASSERT_TRUE(scene.platform->typeKeys({tap(U'a'), tap(NamedKey::CapsLock), tap(U'b')}).ok());
        EXPECT_EQ(scene.recorder->takeRecorded(), "ab");
        EXPECT_EQ((scene.user->state().locked_mods & LockMask) != 0, on);
    }
}

TEST_P(KeyTyperTest, AKeyCodeWithoutAKeyFailsWithNumberFiveAndTypesNothing) {
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us"), "");
    Status typed = scene.platform->typeKeys({tap(U'a'), code(0xFF)});
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error().number, 5);
    ASSERT_TRUE(scene.platform->typeKeys(characters(U"b")).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), "b");
}

TEST_P(KeyTyperTest, ASlowProgramStillGetsEveryBoundCharacter) {
    // The recorder takes 3 ms per key: the spare keycodes must stay bound
    // until it has read them all (the ping answer says so).
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us", {"--slow", "3"}), "");
    std::u32string text;
    for (int i = 0; i < 8; ++i) text += U"жёлтый€✓";
    ASSERT_TRUE(scene.platform->typeKeys(characters(text)).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), utf8(text));
}

TEST_P(KeyTyperTest, AProgramThatReadsItsKeymapAtItsFirstKeyGetsTheBoundCharacters) {
    // The Shift the user holds is the recorder's first key: it reads the map
    // then and hears of changes only later. The typer must not bind the
    // spare keys (for the de dead-key characters) before it has read it.
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "de", {"--late-keymap", "500"}), "");
    ASSERT_TRUE(scene.user->hold(XK_Shift_L));
    ASSERT_TRUE(eventually([&] { return scene.recorder->recorded() == "<keymap read>"; }));
    scene.recorder->takeRecorded();
    ASSERT_TRUE(scene.platform->typeKeys(characters(U"^`´ x^")).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), utf8(U"^`´ x^"));
}

TEST_P(KeyTyperTest, AProgramWithoutPingGetsEveryCharacter) {
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us", {"--no-ping"}), "");
    ASSERT_TRUE(scene.platform->typeKeys(characters(U"ab€ßя")).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), utf8(U"ab€ßя"));
}

TEST_P(KeyTyperTest, MoreMissingCharactersThanSpareKeysAreTypedInRounds) {
    TypingScene scene;
    ASSERT_EQ(scene.start(GetParam(), "us"), "");
    std::u32string text;
    for (char32_t c = 0x4E00; c < 0x4E00 + 400; ++c) text += c;
    ASSERT_TRUE(scene.platform->typeKeys(characters(text)).ok());
    EXPECT_EQ(scene.recorder->takeRecorded(), utf8(text));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, KeyTyperTest,
                         ::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST(KeyTyperWithoutDisplayTest, TypingFailsWithTheConnectionMessage) {
    DesktopPlatform platform(":65000");
    EXPECT_NE(platform.connectionError().find(":65000"), std::string::npos);
    Status typed = platform.typeKeys(characters(U"a"));
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error().number, 5);
    EXPECT_NE(typed.error().description.find(":65000"), std::string::npos);
    EXPECT_TRUE(platform.listTopLevelWindows().empty());
    EXPECT_EQ(platform.foregroundWindow(), kNoWindow);
    EXPECT_EQ(platform.eventFileDescriptor(), -1);
}

}  // namespace
}  // namespace zelvaret::x11::testing
