/*
 * Turns a Windows-style command line into possible program and argument pairs, and argument text
 * into separate strings. The two public functions are independent: programCandidates cuts at
 * blanks and quotes without looking at backslashes, while splitArguments alternates skipBlanks and
 * readArgument, each returning the index where the next one goes on. Nothing here touches the file
 * system, so choosing among the candidates is left to the caller.
 */
#include "platform/posix/CommandLineSplitter.h"

#include <cstddef>

namespace zelvaret {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

// Reads one argument starting at a non-blank character; returns the index
// just past it.
std::size_t readArgument(std::string_view text, std::size_t at, std::string& out) {
    bool inQuotes = false;
    while (at < text.size()) {
        char c = text[at];
        if (isBlank(c) && !inQuotes) break;
        // Backslashes are counted as a run because their meaning depends on what follows. Three
        // before a quote give one backslash and a literal quote; two give one backslash and leave
        // the quote for the next round, which treats it as a delimiter.
        if (c == '\\') {
            std::size_t run = 0;
            while (at + run < text.size() && text[at + run] == '\\') ++run;
            at += run;
            if (at < text.size() && text[at] == '"') {
                out.append(run / 2, '\\');
                if (run % 2 == 1) {
                    out.push_back('"');
                    ++at;
                }
            } else {
                out.append(run, '\\');
            }
        } else if (c == '"') {
            // A doubled quote yields one quote and stays inside the quoted part, so "a""b" in
            // quotes reads as a"b. Outside quotes the same pair just opens and closes.
            if (inQuotes && at + 1 < text.size() && text[at + 1] == '"') {
                out.push_back('"');
                at += 2;
            } else {
                inQuotes = !inQuotes;
                ++at;
            }
        } else {
            out.push_back(c);
            ++at;
        }
    }
    return at;
}

}  // namespace

std::vector<ProgramCandidate> programCandidates(std::string_view commandLine) {
    std::vector<ProgramCandidate> candidates;
    std::size_t start = skipBlanks(commandLine, 0);
    std::string_view line = commandLine.substr(start);
    if (line.empty()) return candidates;

    if (line.front() == '"') {
        std::size_t close = line.find('"', 1);
        // Without a closing quote the rest of the line is the program and there are no arguments.
        if (close == std::string_view::npos) {
            candidates.push_back({std::string(line.substr(1)), std::string_view()});
        } else {
            // The arguments are a view into the caller's text, which must outlive the candidates;
            // the program is a copy.
            candidates.push_back({std::string(line.substr(1, close - 1)), line.substr(close + 1)});
        }
        return candidates;
    }

    for (std::size_t at = 0; at < line.size(); ++at) {
        // Only the first blank of a run ends a prefix, so "a  b" gives "a" once, not a second time
        // with a trailing blank.
        if (isBlank(line[at]) && at > 0 && !isBlank(line[at - 1])) {
            candidates.push_back({std::string(line.substr(0, at)), line.substr(at)});
        }
    }
    std::size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1])) --end;
    // Trailing blanks are not part of the program. For "run " the loop has already added "run" and
    // end is 3, so nothing is added twice; for "a b" the last candidate has size 1 and end is 3,
    // so the whole line follows.
    if (candidates.empty() || candidates.back().program.size() != end) {
        candidates.push_back({std::string(line.substr(0, end)), line.substr(end)});
    }
    return candidates;
}

std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::size_t at = skipBlanks(text, 0);
    while (at < text.size()) {
        std::string argument;
        // The start is a non-blank character, so each call consumes at least one and the loop
        // ends. A bare pair of quotes gives an empty argument, which is kept.
        at = readArgument(text, at, argument);
        arguments.push_back(std::move(argument));
        at = skipBlanks(text, at);
    }
    return arguments;
}

}  // namespace zelvaret
