/*
 * Splits a semicolon-separated list into upper-cased wildcards once, then tests names against them
 * with a backtracking scan. Both sides pass through upperCaseForCompare, so the scan itself can
 * compare characters directly.
 */
#include "ui/presenters/FilePattern.h"

#include <algorithm>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; a later mismatch returns here and lets it take
            // one more character. "a*b" on "abcb" matches the first "b", runs out of pattern at
            // "c", and resumes until the last "b" fits.
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

FilePattern::FilePattern(std::string_view patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        const std::size_t end = std::min(patterns.find(';', start), patterns.size());
        std::string_view one = patterns.substr(start, end - start);
        // Empty pieces, as in "a;;b", are dropped, so an empty list matches no name.
        if (!one.empty()) patterns_.push_back(one == "*.*" ? "*" : upperCaseForCompare(one));
        start = end + 1;
    }
}

bool FilePattern::matches(std::string_view name) const {
    const std::string upper = upperCaseForCompare(name);
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [&](const std::string& pattern) { return wildcardMatch(pattern, upper); });
}

}  // namespace zelvaret
