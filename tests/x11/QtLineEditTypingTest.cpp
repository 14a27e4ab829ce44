// Typing into a Qt 6 QLineEdit under Xvfb: Qt reads its keymap through
// xkbcommon and translates keys when it reads them, so characters on spare
// keycodes must still be bound then.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>

#include "X11TestEnvironment.h"
#include "platform/x11/DesktopPlatform.h"

namespace zelvaret::x11::testing {
namespace {

KeySequence characters(std::u32string_view text) {
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return keys;
}

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Polls for the target's file to change (it is no X event to wait for).
bool eventually(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

using QtParam = std::tuple<WindowManager, std::string>;

class QtLineEditTypingTest : public ::testing::TestWithParam<QtParam> {};

TEST_P(QtLineEditTypingTest, TheLineEditGetsEveryCharacterExactly) {
    auto [wm, layouts] = GetParam();
    auto display = VirtualDisplay::start(wm);
    ASSERT_TRUE(display);
    ASSERT_TRUE(display->setLayout(layouts));
    DesktopPlatform platform(display->name());
    ASSERT_EQ(platform.connectionError(), "");
    auto target = RecorderClient::startProgram(*display, ZELVARET_QT_LINE_EDIT, "Qt target");
    ASSERT_TRUE(target);
    ASSERT_TRUE(platform.activateWindow(target->window()));

    const std::u32string pieces[] = {
        U"Plain ASCII 123 !@#$%^&*()_+{}|:\"<>?~`",
        U" é É € ß ñ ü Ö ç",
        U" Привет Ёё",
        U" 中文 ✓ — «ok»",
        // Dead keys on de, fr and us(intl): the characters themselves.
        U" ^`´¨~¸˛˘ˇ˝˙˚¯'\" ^^`` ^a`e'u\"o âàäñ",
    };
    std::u32string typed;
    for (const std::u32string& piece : pieces) {
        Status status = platform.typeKeys(characters(piece));
        ASSERT_TRUE(status.ok()) << status.error().description;
        typed += piece;
        // Qt answers the ping once it has read and translated the keys; the
        // line edit gets them from Qt's own queue a moment later.
        EXPECT_TRUE(eventually([&] { return target->recorded() == utf8(typed); }))
            << "got \"" << target->recorded() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, QtLineEditTypingTest,
    ::testing::Combine(::testing::Values(WindowManager::Absent, WindowManager::Openbox),
                       ::testing::Values("us", "de", "fr", "us(intl)", "us,ru")),
    [](const ::testing::TestParamInfo<QtParam>& info) {
        std::string layout = std::get<1>(info.param);
        std::erase_if(layout, [](char c) { return c == ',' || c == '(' || c == ')'; });
        return std::string(nameOf(std::get<0>(info.param))) + "_" + layout;
    });

}  // namespace
}  // namespace zelvaret::x11::testing
