// The Wayland backend on a headless sway with XWayland: the window list of
// the foreign-toplevel protocol, activation, the virtual keyboard typing
// into Qt on Wayland and on XWayland, polite closes and the processes of
// windows. Each test runs its own compositor as an unprivileged user.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <thread>

#include "HeadlessSway.h"
#include "Unprivileged.h"
#include "platform/wayland/WaylandDesktopPlatform.h"

namespace zelvaret::wayland::testing {
namespace {

using zelvaret::testing::runUnprivileged;

// One tap per code point and no Shift events: finding the level that a capital needs is left to
// the platform.
KeySequence characters(std::u32string_view text) {
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return keys;
}

// The expected text in the encoding the recording files use. It covers code points up to U+FFFF,
// which is enough for the texts here; a character above that would need a four-byte form.
std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes: é is 0xE9, so 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes: 中 is 0x4E2D, which gives E4, B8 and AD from its upper 4, middle 6 and
            // lower 6 bits.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::unique_ptr<SessionWindow> qtWindow(const HeadlessSway& sway, const std::string& platform,
                                        const std::string& title,
                                        std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {ZELVARET_QT_TYPING_TARGET, "--platform", platform,
                                     "--title", title};
    // The extra options come after the common ones; SessionWindow::start then appends the output
    // file.
    argv.insert(argv.end(), extra.begin(), extra.end());
    return SessionWindow::start(sway, argv);
}

std::unique_ptr<SessionWindow> xRecorder(const HeadlessSway& sway, const std::string& title,
                                         std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {ZELVARET_KEY_RECORDER, "--title", title};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return SessionWindow::start(sway, argv);
}

// A window can be ready in its own process before the platform has heard of it, so the lookup is
// repeated. After 10 s without a match it returns kNoWindow, which callers have to check.
WindowId windowTitled(WaylandDesktopPlatform& platform, const std::string& title) {
    WindowId found = kNoWindow;
    eventually([&] { return (found = platform.findWindowByTitle(title)) != kNoWindow; });
    return found;
}

// Runs check with a fresh compositor and a backend connected to it, as an
// unprivileged user.
void inSession(const std::function<void(HeadlessSway&, WaylandDesktopPlatform&)>& check) {
    runUnprivileged([&] {
        auto sway = HeadlessSway::start();
        // An ASSERT returns from this lambda only, so a session that failed to start skips the
        // check.
        ASSERT_TRUE(sway) << "headless sway did not start";
        // Declared after sway and so destroyed before it: the backend disconnects while its
        // compositor is still there.
        WaylandDesktopPlatform platform(sway->waylandDisplay(), sway->xDisplay(),
                                        sway->swaySocket());
        ASSERT_EQ(platform.connectionError(), "");
        check(*sway, platform);
    });
}

TEST(WaylandDesktopTest, ListsAndFindsWaylandAndXWaylandWindowsByTitle) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        auto native = qtWindow(sway, "wayland", "Native Wayland Ω window");
        auto x = xRecorder(sway, "An XWayland window");
        ASSERT_TRUE(native && x);
        const WindowId nativeId = windowTitled(platform, "Native Wayland Ω window");
        const WindowId xId = windowTitled(platform, "An XWayland window");
        ASSERT_NE(nativeId, kNoWindow);
        ASSERT_NE(xId, kNoWindow);
        // Both kinds of window share one id space, so a Wayland window and an X window must not
        // get the same id.
        EXPECT_NE(nativeId, xId);

        const auto windows = platform.listTopLevelWindows();
        EXPECT_NE(std::find(windows.begin(), windows.end(), nativeId), windows.end());
        EXPECT_NE(std::find(windows.begin(), windows.end(), xId), windows.end());
        EXPECT_TRUE(platform.isApplicationWindow(nativeId));
        EXPECT_FALSE(platform.isWindowMinimized(nativeId));

        struct Case {
            const char* what;
            WindowId found;
            WindowId expected;
        };
        // The lookups run while the table is built, when both windows are known to be open. The
        // loop below merely compares the results.
        const Case cases[] = {
            {"whole title", platform.findWindowByTitle("An XWayland window"), xId},
            {"a part is no whole title", platform.findWindowByTitle("XWayland"), kNoWindow},
            {"title part", platform.findWindowByTitlePart("Wayland Ω"), nativeId},
            {"title part of the X window", platform.findWindowByTitlePart("XWayland win"), xId},
            {"no such part", platform.findWindowByTitlePart("no such window"), kNoWindow},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.found, c.expected);
        }
        // The limit counts characters, not bytes: "Native Wayland Ω" is 16 characters but 17
        // bytes, as Ω takes two.
        EXPECT_EQ(platform.windowTitle(nativeId, 16), "Native Wayland Ω");
        // No stacking order: the Z-order relations find nothing.
        for (WindowRelation relation : {WindowRelation::First, WindowRelation::Next,
                                        WindowRelation::Previous, WindowRelation::Last}) {
            EXPECT_EQ(platform.relatedWindow(nativeId, relation), kNoWindow);
        }

        x.reset();  // the program ends: its window leaves the list
        // The id of a closed window must turn invalid, but the news comes from the compositor, so
        // it is waited for.
        EXPECT_TRUE(eventually([&] { return !platform.windowExists(xId); }));
    });
}

TEST(WaylandDesktopTest, ActivatesEachWindowInTurn) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        auto first = qtWindow(sway, "wayland", "First window");
        auto second = xRecorder(sway, "Second window");
        ASSERT_TRUE(first && second);
        const WindowId a = windowTitled(platform, "First window");
        const WindowId b = windowTitled(platform, "Second window");
        ASSERT_NE(a, kNoWindow);
        ASSERT_NE(b, kNoWindow);
        // The sequence goes from the Wayland window to the X window and back, so activation must
        // work in both directions and for a window that was active before.
        for (WindowId window : {a, b, a}) {
            EXPECT_TRUE(platform.activateWindow(window));
            // Checked without waiting: once activateWindow has returned true, the new foreground
            // window must already be visible to the caller.
            EXPECT_EQ(platform.foregroundWindow(), window);
            EXPECT_EQ(platform.listTopLevelWindows().front(), window) << "the active one first";
        }
    });
}

TEST(WaylandDesktopTest, TypesEveryCharacterExactlyIntoQtOnWaylandAndOnXWayland) {
    // Each Qt platform gets a session of its own, so the second run starts with an empty keymap
    // and no leftover windows.
    for (const char* qpa : {"wayland", "xcb"}) {
        SCOPED_TRACE(qpa);
        inSession([qpa](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
            auto target = qtWindow(sway, qpa, "Typing target");
            ASSERT_TRUE(target);
            const WindowId window = windowTitled(platform, "Typing target");
            ASSERT_NE(window, kNoWindow);
            ASSERT_TRUE(platform.activateWindow(window));
            // Back-to-back jobs, each bringing characters the keymap lacked.
            const std::u32string pieces[] = {
                U"Plain ASCII 123 !@#$%^&*()_+{}|:\"<>?~`",
                U" é É € ß ñ ü Ö ç",
                U" Привет Ёё Жж",
                U" 中文 ✓ — «ok»",
                U" ^`´¨~¸˛˘ˇ˝˙˚¯'\" ^^`` ^a`e'u\"o âàäñ",
                U" again: é ^ Ж ` €",
            };
            // Grows with each piece, because the target's file holds the whole text of the line
            // edit and not just the latest job.
            std::u32string typed;
            for (const std::u32string& piece : pieces) {
                Status status = platform.typeKeys(characters(piece));
                ASSERT_TRUE(status.ok()) << status.error().description;
                typed += piece;
                // Qt may still be handling the keys when typeKeys returns, so the file is polled.
                // Waiting for each piece also shows which job lost or changed a character.
                EXPECT_TRUE(eventually([&] { return target->recorded() == utf8(typed); }))
                    << "expected: " << utf8(typed) << "\ngot:      " << target->recorded();
            }
        });
    }
}

TEST(WaylandDesktopTest, TypingIntoAnXWaylandProgramReturnsOnceItHasReadTheKeys) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        // The recorder takes 3 ms per key, far longer than the read pause:
        // its ping answer, sent after it has read the keys, ends the wait.
        auto target = xRecorder(sway, "Slow reader", {"--slow", "3"});
        ASSERT_TRUE(target);
        ASSERT_TRUE(platform.activateWindow(windowTitled(platform, "Slow reader")));
        std::u32string text;
        // Eight characters eight times over are 64 keys, so at 3 ms each the recorder needs at
        // least 192 ms.
        for (int i = 0; i < 8; ++i) text += U"жёлтый€✓";
        ASSERT_TRUE(platform.typeKeys(characters(text)).ok());
        // Compared at once, with no polling: the point of the test is that typeKeys has not
        // returned before the program read everything.
        EXPECT_EQ(target->recorded(), utf8(text));
    });
}

TEST(WaylandDesktopTest, MoreDifferentCharactersThanTheKeymapHoldsStillArriveExactly) {
    for (const char* qpa : {"wayland", "xcb"}) {
        SCOPED_TRACE(qpa);
        inSession([qpa](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
            auto target = qtWindow(sway, qpa, "Many characters");
            ASSERT_TRUE(target);
            ASSERT_TRUE(platform.activateWindow(windowTitled(platform, "Many characters")));
            // 150 ideographs, then 150 others: the second job does not fit
            // in what is left, and the keymap starts over.
            std::u32string typed;
            // The two ranges do not overlap: 0x4E00 to 0x4E95 and 0x5000 to 0x5095. So no key of
            // the first job can serve the second.
            for (char32_t first : {U'\u4E00', U'\u5000'}) {
                std::u32string piece;
                for (char32_t c = first; c < first + 150; ++c) piece += c;
                Status status = platform.typeKeys(characters(piece));
                ASSERT_TRUE(status.ok()) << status.error().description;
                typed += piece;
                // The first job's text must survive the change of keymap: 150 characters of three
                // bytes make 450 bytes, then 900 after the second job. The message gives sizes
                // because the texts are long.
                EXPECT_TRUE(eventually([&] { return target->recorded() == utf8(typed); }))
                    << target->recorded().size() << " bytes of " << utf8(typed).size();
            }
        });
    }
}

TEST(WaylandDesktopTest, ShiftHeldAroundALetterGivesTheCapital) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        auto target = qtWindow(sway, "wayland", "Shift target");
        ASSERT_TRUE(target);
        ASSERT_TRUE(platform.activateWindow(windowTitled(platform, "Shift target")));
        // Step by step: a, then B and É under the held Shift, then c, which Backspace removes
        // again, then d. This leaves aBÉd, and a Shift that stuck after its release would show as
        // a capital D.
        const KeySequence keys = {
            {KeyEvent::Action::Tap, Key::characterKey(U'a')},
            {KeyEvent::Action::Press, Key::namedKey(NamedKey::Shift)},
            {KeyEvent::Action::Tap, Key::characterKey(U'b')},
            {KeyEvent::Action::Tap, Key::characterKey(U'é')},
            {KeyEvent::Action::Release, Key::namedKey(NamedKey::Shift)},
            {KeyEvent::Action::Tap, Key::characterKey(U'c')},
            {KeyEvent::Action::Tap, Key::namedKey(NamedKey::Backspace)},
            {KeyEvent::Action::Tap, Key::characterKey(U'd')},
        };
        ASSERT_TRUE(platform.typeKeys(keys).ok());
        EXPECT_TRUE(eventually([&] { return target->recorded() == "aBÉd"; }))
            << target->recorded();
    });
}

TEST(WaylandDesktopTest, PoliteCloseClosesWhatAgreesAndKillsNothing) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        // Delivered and closes are separate because a request can reach a program that then
        // declines it. For a window without WM_DELETE_WINDOW even the delivery must be reported as
        // failed.
        struct Case {
            const char* what;
            std::string title;
            std::unique_ptr<SessionWindow> window;
            bool delivered;
            bool closes;
        };
        // The windows start out null and are opened below, each under a title of its own, so that
        // the exact title lookup finds the right one.
        Case cases[] = {
            {"Qt on Wayland", "Close me W", nullptr, true, true},
            {"Qt on XWayland", "Close me X", nullptr, true, true},
            {"X window that takes WM_DELETE_WINDOW", "Close me R", nullptr, true, true},
            {"Qt on Wayland that refuses", "Refuses W", nullptr, true, false},
            {"X window that refuses", "Refuses R", nullptr, true, false},
            {"X window without WM_DELETE_WINDOW", "No delete R", nullptr, false, false},
        };
        // Every window is opened before the first close request. A request that hit the wrong
        // window would be noticed when that window's turn comes and its title is no longer found.
        cases[0].window = qtWindow(sway, "wayland", cases[0].title);
        cases[1].window = qtWindow(sway, "xcb", cases[1].title);
        cases[2].window = xRecorder(sway, cases[2].title);
        cases[3].window = qtWindow(sway, "wayland", cases[3].title, {"--refuse-close"});
        cases[4].window = xRecorder(sway, cases[4].title, {"--on-close", "refuse"});
        cases[5].window = xRecorder(sway, cases[5].title, {"--no-delete"});
        for (Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(c.window);
            const WindowId window = windowTitled(platform, c.title);
            ASSERT_NE(window, kNoWindow);
            EXPECT_EQ(platform.requestWindowClose(window), c.delivered);
            if (c.closes) {
                // The exit of the process and the loss of the window are checked apart, as the
                // list may lag behind the exit.
                EXPECT_TRUE(c.window->process().waitForExit(10s).has_value());
                EXPECT_TRUE(eventually([&] { return !platform.windowExists(window); }));
            } else {
                // Time for a wrong close to take effect before looking.
                std::this_thread::sleep_for(500ms);
                // Both must hold: a refused close may neither end the process nor take away its
                // window.
                EXPECT_TRUE(c.window->process().running());
                EXPECT_TRUE(platform.windowExists(window));
            }
        }
    });
}

TEST(WaylandDesktopTest, TheWindowOfAStartedProgramHasItsProcess) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        // Opened before any start and not through the platform, it is the counterexample that must
        // not be credited to a started program.
        auto before = qtWindow(sway, "wayland", "Open before");
        ASSERT_TRUE(before);
        const WindowId other = windowTitled(platform, "Open before");
        for (const char* qpa : {"wayland", "xcb"}) {
            SCOPED_TRACE(qpa);
            const std::string title = std::string("Started ") + qpa;
            // The command is a single string, so the title is quoted: it contains a space and has
            // to arrive as one argument. The output path has none and needs no quotes.
            const std::string command = std::string(ZELVARET_QT_TYPING_TARGET) + " --platform " +
                                        qpa + " --title \"" + title + "\" --output " +
                                        sway.directory() + "/started-" + qpa;
            auto started = platform.startProgram(command, 1, "");
            ASSERT_TRUE(started.ok()) << started.error().description;
            const WindowId window = windowTitled(platform, title);
            ASSERT_NE(window, kNoWindow);
            // For the xcb run the pid must be that of the program itself, not that of the XWayland
            // server which shows its window.
            EXPECT_EQ(platform.windowProcess(window), started.value().pid);
            EXPECT_TRUE(platform.windowBelongsToStart(window, started.value().pid));
            EXPECT_FALSE(platform.windowBelongsToStart(other, started.value().pid));
            EXPECT_NE(platform.windowProgramPath(window).find("zelvaret_qt_typing_target"),
                      std::string::npos);
            // Terminate first and release after, since both need the handle. Ending the program
            // here also keeps its window out of the next round.
            EXPECT_TRUE(platform.terminateProcess(started.value().handle, 0));
            platform.releaseProcess(started.value().handle);
        }
    });
}

TEST(WaylandDesktopTest, WindowsAlikeInTitleAndProgramEachHaveTheirOwnProcess) {
    inSession([](HeadlessSway& sway, WaylandDesktopPlatform& platform) {
        for (const char* qpa : {"wayland", "xcb"}) {
            SCOPED_TRACE(qpa);
            const std::string title = std::string("Twin ") + qpa;
            // Parallel lists: windows[i] must belong to started[i], which the loop below relies
            // on.
            std::vector<StartedProcess> started;
            std::vector<WindowId> windows;
            for (int twin = 0; twin < 3; ++twin) {
                // The twins get identical command lines, even the same output file. Sharing it
                // does no harm, as nothing is typed into them.
                const std::string command = std::string(ZELVARET_QT_TYPING_TARGET) +
                                            " --platform " + qpa + " --title \"" + title +
                                            "\" --output " + sway.directory() + "/twin";
                auto start = platform.startProgram(command, 1, "");
                ASSERT_TRUE(start.ok());
                started.push_back(start.value());
                // Each twin's window before the next twin starts.
                WindowId window = kNoWindow;
                // The title alone cannot tell the twins apart, so a new one is recognised as a
                // window with that title whose id is not yet in the list.
                ASSERT_TRUE(eventually([&] {
                    for (WindowId w : platform.listTopLevelWindows())
                        if (platform.windowTitle(w) == title &&
                            std::find(windows.begin(), windows.end(), w) == windows.end())
                            window = w;
                    return window != kNoWindow;
                }));
                windows.push_back(window);
            }
            // Checked once three twins are open: with one window the right answer would be found
            // by title or program alone.
            for (std::size_t i = 0; i < windows.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(platform.windowProcess(windows[i]), started[i].pid);
            }
            // The twins of this round end before the next platform's twins start.
            for (const StartedProcess& process : started) {
                platform.terminateProcess(process.handle, 0);
                platform.releaseProcess(process.handle);
            }
        }
    });
}

TEST(WaylandDesktopTest, WithoutTheCompositorsIpcOnlyALaterWindowBelongsToAStart) {
    runUnprivileged([] {
        auto sway = HeadlessSway::start();
        ASSERT_TRUE(sway);
        // The socket path names a file that does not exist in the session's directory. The
        // connection must still succeed, so sway's IPC is an optional source for the backend.
        WaylandDesktopPlatform platform(sway->waylandDisplay(), sway->xDisplay(),
                                        sway->directory() + "/no-such-socket");
        ASSERT_EQ(platform.connectionError(), "");
        auto before = qtWindow(*sway, "wayland", "Was open");
        ASSERT_TRUE(before);
        // Looked up before the start below, so the platform already knows this window when the
        // program is started. That order is what the last checks depend on.
        const WindowId earlier = windowTitled(platform, "Was open");
        ASSERT_NE(earlier, kNoWindow);
        const std::string command = std::string(ZELVARET_QT_TYPING_TARGET) +
                                    " --platform wayland --title Later --output " +
                                    sway->directory() + "/later";
        auto started = platform.startProgram(command, 1, "");
        ASSERT_TRUE(started.ok());
        const WindowId later = windowTitled(platform, "Later");
        ASSERT_NE(later, kNoWindow);
        // Zero means that the process is not known; a guess would be worse, as callers could act
        // on the wrong process.
        EXPECT_EQ(platform.windowProcess(later), 0) << "unknown without the IPC";
        // With no pid to compare, the time decides: the window that appeared after the start
        // counts as its own, and the one that was open before does not.
        EXPECT_TRUE(platform.windowBelongsToStart(later, started.value().pid));
        EXPECT_FALSE(platform.windowBelongsToStart(earlier, started.value().pid));
        EXPECT_TRUE(platform.terminateProcess(started.value().handle, 0));
        platform.releaseProcess(started.value().handle);
    });
}

}  // namespace
}  // namespace zelvaret::wayland::testing
