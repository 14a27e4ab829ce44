// Typing and window search of the X11 backend, side by side with xdotool in
// the same run, on the display in $DISPLAY (bench/x11/run.sh starts one).
//
//   x11_backend_bench <key recorder program> [rounds]
//
// Typing: 1,000 mixed characters (ASCII, shifted symbols, Latin-1, the euro
// sign, Cyrillic, a few CJK) into a fresh key recorder each time; the time
// runs until the recorder has read every key, and the characters that arrived
// right are counted (length minus edit distance to the text).
// Search: the window titled "Bench Window 137" among 200 windows of one
// program, by whole title and by title part.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TypingBench.h"
#include "platform/x11/DesktopPlatform.h"

extern char** environ;

namespace {

using namespace zelvaret::bench;
using Clock = std::chrono::steady_clock;
using zelvaret::DesktopPlatform;
using zelvaret::Key;
using zelvaret::KeyEvent;
using zelvaret::KeySequence;

struct Recorder {
    Child child;
    unsigned long window = 0;
    std::string output;
};

bool startRecorder(Recorder& r, const std::string& program, const std::string& output) {
    r.output = output;
    std::remove(output.c_str());
    if (!spawn(r.child, {program, "--title", "Bench Target", "--output", output})) return false;
    std::istringstream words(firstLine(r.child));
    std::string ready;
    words >> ready >> std::hex >> r.window;
    return ready == "ready";
}

struct TypingFigure {
    double milliseconds = 0;
    long right = 0;
};

TypingFigure typeWithUs(DesktopPlatform& platform, Recorder& r, const std::u32string& text) {
    if (!r.window) return {};
    if (!platform.activateWindow(r.window))
        std::fprintf(stderr, "activation failed: %lx, front %lx\n", r.window,
                     static_cast<unsigned long>(platform.foregroundWindow()));
    KeySequence keys;
    for (char32_t c : text) keys.push_back({KeyEvent::Action::Tap, Key::characterKey(c)});
    auto start = Clock::now();
    auto status = platform.typeKeys(keys, 5000);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!status.ok())
        std::fprintf(stderr, "typing failed: %s\n", status.error().description.c_str());
    return {ms, rightCharacters(text, decode(readFile(r.output)))};
}

TypingFigure typeWithXdotool(DesktopPlatform& platform, Recorder& r, const std::u32string& text,
                             const std::string& delay) {
    if (!r.window) return {};
    if (!platform.activateWindow(r.window))
        std::fprintf(stderr, "activation failed: %lx, front %lx\n", r.window,
                     static_cast<unsigned long>(platform.foregroundWindow()));
    std::string file = "/tmp/zelvaret-bench-text.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (char32_t c : text) out << utf8(c);
    }
    auto start = Clock::now();
    runToEnd({"xdotool", "type", "--delay", delay, "--file", file});
    // Until the recorder has read every key: an empty job only waits.
    (void)platform.typeKeys({}, 5000);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {ms, rightCharacters(text, decode(readFile(r.output)))};
}

void benchSearch(DesktopPlatform& platform, const std::string& program, int rounds) {
    Child many;
    if (!spawn(many, {program, "--title", "Bench Window", "--windows", "200"}) ||
        firstLine(many).rfind("ready", 0) != 0) {
        std::fprintf(stderr, "the 200 windows did not appear\n");
        return;
    }
    auto average = [&](auto&& find) {
        auto start = Clock::now();
        bool found = true;
        for (int i = 0; i < rounds; ++i) found = find() && found;
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return std::make_pair(ms / rounds, found);
    };
    auto whole = average([&] { return platform.findWindowByTitle("Bench Window 137") != 0; });
    auto part = average([&] { return platform.findWindowByTitlePart("Window 137") != 0; });
    auto tool = average([&] {
        return runToEnd({"xdotool", "search", "--name", "^Bench Window 137$"}) == 0;
    });
    std::printf("search among 200 windows (ms per search, mean of %d):\n", rounds);
    std::printf("  zelvaret whole title %8.2f  found=%d\n", whole.first, whole.second);
    std::printf("  zelvaret title part  %8.2f  found=%d\n", part.first, part.second);
    std::printf("  xdotool search       %8.2f  found=%d (includes starting xdotool)\n", tool.first,
                tool.second);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <key recorder program> [rounds]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    DesktopPlatform platform;
    if (!platform.connectionError().empty()) {
        std::fprintf(stderr, "%s\n", platform.connectionError().c_str());
        return 1;
    }
    // The search first and xdotool's default mode last: xdotool changes the
    // keyboard map twice per character it lacks, and a window manager that
    // grabs its keys again on each change is busy for seconds afterwards.
    benchSearch(platform, program, std::max(rounds, 10));
    const std::u32string text = mixedText(1000);
    // Every target is started before any typing: openbox does not manage a
    // window that is mapped while it takes up a keyboard map change.
    std::vector<Recorder> targets(static_cast<std::size_t>(rounds) * 2 + 1);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (!startRecorder(targets[i], program,
                           "/tmp/zelvaret-bench-" + std::to_string(i) + ".txt")) {
            std::fprintf(stderr, "target %zu did not start\n", i);
        }
    }
    std::printf("typing %zu mixed characters (ms until read; characters right):\n", text.size());
    for (int round = 1; round <= rounds; ++round) {
        Recorder* r = &targets[static_cast<std::size_t>(round - 1) * 2];
        TypingFigure ours = typeWithUs(platform, r[0], text);
        TypingFigure fast = typeWithXdotool(platform, r[1], text, "0");
        std::printf(
            "  round %d: zelvaret %8.1f ms %4ld/%zu | xdotool --delay 0 %8.1f ms %4ld/%zu\n", round,
            ours.milliseconds, ours.right, text.size(), fast.milliseconds, fast.right, text.size());
    }
    TypingFigure normal = typeWithXdotool(platform, targets.back(), text, "12");
    std::printf("  once:    xdotool with its default 12 ms delay %8.1f ms %4ld/%zu\n",
                normal.milliseconds, normal.right, text.size());
    return 0;
}
