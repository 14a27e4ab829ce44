#include "core/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts the digits at the front of text and removes them.
std::size_t takeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count])) ++count;
    text.remove_prefix(count);
    return count;
}

// The part of the command line that holds the data file word: [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool contains(std::size_t position) const { return position >= begin && position < end; }
};

// Step 1: the last word up to and including the first ".DAT".
std::optional<Span> findDataFileWord(std::string_view line, const std::string& upper) {
    std::size_t dat = upper.find(".DAT");
    if (dat == std::string::npos) return std::nullopt;
    Span word{0, dat + 4};
    std::size_t lastSpace = line.substr(0, word.end).rfind(' ');
    if (lastSpace != std::string_view::npos) word.begin = lastSpace + 1;
    return word;
}

void applyDataFile(std::string token, AppState& state) {
    state.commandLineDataFile = token;
    std::size_t slash = token.rfind('/');
    if (slash == std::string::npos) {
        state.dataFileDir = state.appDir;
        state.dataFileName = std::move(token);
    } else {
        state.dataFileDir = token.substr(0, slash + 1);
        state.dataFileName = token.substr(slash + 1);
    }
}

// The first occurrence of a two-letter switch at the start of a word and
// outside the data file word; npos when there is none.
std::size_t findSwitch(const std::string& upper, std::string_view name,
                       const std::optional<Span>& dataWord) {
    for (std::size_t at = upper.find(name); at != std::string::npos;
         at = upper.find(name, at + 1)) {
        bool wordStart = at == 0 || upper[at - 1] == ' ';
        bool inDataWord = dataWord && dataWord->contains(at);
        if (wordStart && !inDataWord) return at;
    }
    return std::string::npos;
}

// The text after a switch, cut just after its first space (the space stays).
std::string_view switchArgument(std::string_view line, std::size_t switchAt) {
    std::string_view rest = line.substr(switchAt + 2);
    std::size_t space = rest.find(' ');
    if (space != std::string_view::npos) rest = rest.substr(0, space + 1);
    return rest;
}

std::vector<std::string> numericPieces(std::string_view text) {
    std::vector<std::string> pieces;
    for (;;) {
        std::size_t comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        if (isNumericText(piece)) pieces.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

// The whole-number value of a numeric text as a 16-bit number would take it:
// rounded half to even; nullopt when it does not fit.
std::optional<int> sixteenBitValue(std::string_view text) {
    std::optional<double> value = numericValue(text);
    if (!value) return std::nullopt;
    double rounded = std::nearbyint(*value);  // the default rounding: half to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<int>(rounded);
}

// Whether a numeric text too large or too small for a double is too large:
// its first significant digit stands at a power of ten of 0 or more. The text
// is plain (trimmed, no "+"), and has a digit other than 0.
bool magnitudeAtLeastOne(std::string_view plain) {
    if (plain.front() == '-') plain.remove_prefix(1);
    long long power = 0;  // the power of ten of the first significant digit
    bool found = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < plain.size() && plain[i] != 'e' && plain[i] != 'E'; ++i) {
        if (plain[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (!found && plain[i] != '0') {
            found = true;
            if (afterPoint) --power;
            continue;
        }
        if (found && !afterPoint) ++power;
        if (!found && afterPoint) --power;
    }
    long long exponent = 0;
    if (i < plain.size()) {
        std::string_view digits = plain.substr(i + 1);
        const bool negative = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
        // Held far beyond any power a double reaches, so that it cannot overflow.
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    return power + exponent >= 0;
}

}  // namespace

bool isNumericText(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    std::size_t digits = takeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        digits += takeDigits(text);
    }
    if (digits == 0) return false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
        if (takeDigits(text) == 0) return false;
    }
    return text.empty();
}

std::optional<double> numericValue(std::string_view text) {
    if (!isNumericText(text)) return std::nullopt;
    std::string plain(trimmed(text));
    if (plain.front() == '+') plain.erase(0, 1);
    double value = 0;
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large is infinite; too small to represent is 0.
        const bool negative = plain.front() == '-';
        if (!magnitudeAtLeastOne(plain)) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

void parseCommandLine(std::string_view line, AppState& state) {
    const std::string upper = upperAscii(line);

    std::optional<Span> dataWord = findDataFileWord(line, upper);
    if (dataWord) {
        applyDataFile(std::string(line.substr(dataWord->begin, dataWord->end - dataWord->begin)),
                      state);
    }

    std::size_t runSwitch = findSwitch(upper, "/R", dataWord);
    state.runAtStart = runSwitch != std::string::npos;
    state.runList.clear();
    if (state.runAtStart) state.runList = numericPieces(switchArgument(line, runSwitch));

    std::size_t exitSwitch = findSwitch(upper, "/X", dataWord);
    state.exitAtStart = exitSwitch != std::string::npos;
    state.exitDelay = 0;
    if (state.exitAtStart) {
        if (std::optional<int> delay = sixteenBitValue(switchArgument(line, exitSwitch))) {
            state.exitDelay = *delay;
        }
    }
}

}  // namespace zelvaret
