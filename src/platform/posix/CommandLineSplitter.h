#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

// One way to read a Windows-style command line: the program text and the
// rest of the line, which holds the arguments.
struct ProgramCandidate {
    std::string program;
    std::string_view arguments;
    friend bool operator==(const ProgramCandidate&, const ProgramCandidate&) = default;
};

// The readings of a command line in the order a Windows process start tries
// them. A program in double quotes is the only reading. Without quotes the
// program may itself contain spaces, so every prefix that ends at a space or
// tab is a reading, shortest first, and the whole line is the last:
// "/opt/my app/run -x" gives "/opt/my", "/opt/my app/run", "/opt/my app/run -x".
// Leading blanks are skipped; an empty line gives no readings.
std::vector<ProgramCandidate> programCandidates(std::string_view commandLine);

// Splits the argument text as the C run-time of a Windows program does:
// blanks separate arguments outside double quotes; quotes group and are
// removed; inside quotes a doubled quote is a literal one; backslashes are
// literal except before a quote, where each pair gives one backslash and an
// odd one left over makes the quote literal.
std::vector<std::string> splitArguments(std::string_view text);

}  // namespace zelvaret
