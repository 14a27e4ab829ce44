/*
 * Starts programs as children and scores text they typed against the text expected. spawn fills a
 * Child, whose pipe firstLine reads and whose destructor ends the process; runToEnd waits for the
 * exit instead. For the score, decode turns received bytes into code points, which rightCharacters
 * compares with the expected ones.
 */
#pragma once

// The pieces the typing benchmarks share: the mixed text, the count of
// characters that arrived right, and child processes with their output.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace zelvaret::bench {

// Takes code points up to U+FFFF, three bytes at most: U+20AC becomes E2 82 AC.
inline std::string utf8(char32_t c) {
    std::string out;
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
    return out;
}

inline std::u32string decode(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask drops the length bits of the lead byte: for E2, extra is 2 and 0x3F >> 2 keeps
        // the low four bits, 2.
        char32_t v = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) v = (v << 6) | (s[i + k] & 0x3F);
        out += v;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Characters that arrived right: length minus the edit distance.
inline long rightCharacters(const std::u32string& expected, const std::u32string& got) {
    // One row serves the whole table: row[j] is the distance from the expected characters so far
    // to the first j received, and diagonal saves the value overwritten one column back. "abc"
    // received as "abxc" has distance 1, so 2 count as right.
    std::vector<long> row(got.size() + 1);
    for (std::size_t j = 0; j <= got.size(); ++j) row[j] = static_cast<long>(j);
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        long diagonal = row[0];
        row[0] = static_cast<long>(i);
        for (std::size_t j = 1; j <= got.size(); ++j) {
            long up = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (expected[i - 1] == got[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return std::max(0L, static_cast<long>(expected.size()) - row[got.size()]);
}

inline std::u32string mixedText(std::size_t length) {
    const std::u32string pool =
        U"The quick brown fox jumps over 13 lazy dogs! @#$%^&*()_+{}|:\"<>? "
        U"Größe Café naïve Ñandú É ß € Привет мир Ёё 中文字 ";
    std::u32string text;
    while (text.size() < length) text += pool;
    text.resize(length);
    return text;
}

// A child process with standard output on a pipe; killed when it goes.
struct Child {
    pid_t pid = -1;
    int out = -1;
    ~Child() {
        // The test matters: kill with -1 would signal every process it may reach.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
};

inline bool spawn(Child& child, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int failed = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, reading can meet the end of output once the child is
    // gone.
    close(fds[1]);
    child.out = fds[0];
    return failed == 0;
}

// The first line the child writes, within ten seconds.
inline std::string firstLine(Child& child) {
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
        pollfd fd{child.out, POLLIN, 0};
        // Single bytes, so nothing after the newline is taken from the pipe; if output ends early,
        // the partial line is returned.
        if (poll(&fd, 1, 30000) <= 0 || read(child.out, &c, 1) != 1) break;
        line += c;
    }
    return line;
}

inline int runToEnd(std::vector<std::string> args) {
    Child child;
    if (!spawn(child, std::move(args))) return -1;
    int status = 0;
    waitpid(child.pid, &status, 0);
    // Already reaped, so the destructor must not signal or wait for this pid again.
    child.pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened gives an empty string, so callers can poll before it exists.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zelvaret::bench
