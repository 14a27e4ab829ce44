// Typing of the Wayland backend beside wtype in the same run, in the
// session of a headless sway (bench/wayland/run.sh starts one).
//
//   wayland_backend_bench <Qt typing target> [rounds] [scratch directory]
//
// 1,000 mixed characters (ASCII, shifted symbols, Latin-1, the euro sign,
// Cyrillic, a few CJK) into a fresh Qt line edit each time, on Wayland and
// on XWayland. Two
// times are given: until the typer returned, and until the line edit held
// the whole text (or nothing changed for two seconds); the characters that
// arrived right are counted (length minus edit distance to the text).
// Then what the typer waits for: a job of one character the keymap holds
// already (a round trip to the compositor and the read pause), and a job
// that brings a new character (the keymap sent again and its settle time).
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../support/TypingBench.h"
#include "platform/wayland/VirtualKeyboard.h"
#include "platform/wayland/WaylandDesktopPlatform.h"

namespace {

using namespace zelvaret::bench;
using Clock = std::chrono::steady_clock;
using zelvaret::Key;
using zelvaret::KeyEvent;
using zelvaret::KeySequence;
using zelvaret::WaylandDesktopPlatform;
using zelvaret::WindowId;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

KeySequence characters(const std::u32string& text) {
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    return keys;
}

struct Target {
    Child child;
    std::string output;
    std::string title;
};

bool startTarget(Target& t, const std::string& program, const std::string& scratch, int number,
                 const std::string& qpa = "wayland") {
    t.output = scratch + "/bench-" + std::to_string(number) + ".txt";
    t.title = "Bench Target " + std::to_string(number);
    std::remove(t.output.c_str());
    return spawn(t.child, {program, "--platform", qpa, "--title", t.title, "--output",
                           t.output}) &&
           firstLine(t.child).rfind("ready", 0) == 0;
}

WindowId activate(WaylandDesktopPlatform& platform, const Target& t) {
    WindowId window = 0;
    for (int i = 0; i < 500 && !(window = platform.findWindowByTitle(t.title)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!window || !platform.activateWindow(window))
        std::fprintf(stderr, "%s could not be activated\n", t.title.c_str());
    return window;
}

// Waits until the target holds the text, or nothing changed for two seconds.
std::string settled(const Target& t, const std::u32string& text) {
    const std::string expected = [&] {
        std::string s;
        for (char32_t c : text) s += utf8(c);
        return s;
    }();
    std::string last = readFile(t.output);
    auto changed = Clock::now();
    while (last != expected && since(changed) < 2000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string now = readFile(t.output);
        if (now != last) {
            last = now;
            changed = Clock::now();
        }
    }
    return last;
}

struct Figure {
    double returned = 0;
    double arrived = 0;
    long right = 0;
};

Figure typeWithUs(WaylandDesktopPlatform& platform, const Target& t, const std::u32string& text) {
    activate(platform, t);
    const auto start = Clock::now();
    auto status = platform.typeKeys(characters(text), 5000);
    Figure figure;
    figure.returned = since(start);
    if (!status.ok()) std::fprintf(stderr, "typing failed: %s\n", status.error().description.c_str());
    const std::string got = settled(t, text);
    figure.arrived = since(start);
    figure.right = rightCharacters(text, decode(got));
    return figure;
}

Figure typeWithWtype(WaylandDesktopPlatform& platform, const Target& t,
                     const std::u32string& text) {
    activate(platform, t);
    std::string argument;
    for (char32_t c : text) argument += utf8(c);
    const auto start = Clock::now();
    Figure figure;
    if (runToEnd({"wtype", "--", argument}) != 0) std::fprintf(stderr, "wtype failed\n");
    figure.returned = since(start);
    const std::string got = settled(t, text);
    figure.arrived = since(start);
    figure.right = rightCharacters(text, decode(got));
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Qt typing target> [rounds] [scratch directory]\n",
                     argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string scratch = argc > 3 ? argv[3] : "/tmp";
    WaylandDesktopPlatform platform;
    if (!platform.connectionError().empty()) {
        std::fprintf(stderr, "%s\n", platform.connectionError().c_str());
        return 1;
    }
    const bool haveWtype = runToEnd({"sh", "-c", "command -v wtype >/dev/null"}) == 0;
    const std::u32string text = mixedText(1000);
    int number = 0;
    for (const char* qpa : {"wayland", "xcb"}) {
        std::printf("typing %zu mixed characters into Qt on %s (ms until the typer returned, "
                    "until the text arrived; characters right):\n",
                    text.size(), std::string(qpa) == "xcb" ? "XWayland" : "Wayland");
        for (int round = 1; round <= rounds; ++round) {
            // Each target starts just before it is typed into: a Qt window
            // on XWayland that maps late asks to be activated and would take
            // the keys of the other.
            Target ours;
            if (!startTarget(ours, program, scratch, ++number, qpa)) {
                std::fprintf(stderr, "a target did not start\n");
                return 1;
            }
            const Figure us = typeWithUs(platform, ours, text);
            std::printf("  round %d: zelvaret %7.1f / %7.1f ms %4ld/%zu", round, us.returned,
                        us.arrived, us.right, text.size());
            Target theirs;
            if (haveWtype && startTarget(theirs, program, scratch, ++number, qpa)) {
                const Figure wtype = typeWithWtype(platform, theirs, text);
                std::printf(" | wtype %7.1f / %7.1f ms %4ld/%zu", wtype.returned, wtype.arrived,
                            wtype.right, text.size());
            }
            std::printf("\n");
        }
    }

    // What a job waits for once the keyboard is made.
    Target waits;
    if (!startTarget(waits, program, scratch, ++number)) return 1;
    activate(platform, waits);
    double known = 0;
    double fresh = 0;
    const int jobs = 20;
    for (int i = 0; i < jobs; ++i) {
        auto start = Clock::now();
        (void)platform.typeKeys(characters(U"a"), 5000);
        known += since(start);
        start = Clock::now();
        (void)platform.typeKeys(characters(std::u32string(1, static_cast<char32_t>(0x0410 + i))),
                                5000);
        fresh += since(start);
    }
    using zelvaret::wayland::VirtualKeyboard;
    std::printf("one-character jobs (mean of %d): known character %.1f ms (round trip + %lld ms "
                "read pause), new character %.1f ms (+ the keymap sent again and %lld ms for it "
                "to settle); the first job also waits %lld ms after making the keyboard\n",
                jobs, known / jobs, static_cast<long long>(VirtualKeyboard::kReadPause.count()),
                fresh / jobs, static_cast<long long>(VirtualKeyboard::kKeymapSettle.count()),
                static_cast<long long>(VirtualKeyboard::kCreateSettle.count()));
    return 0;
}
