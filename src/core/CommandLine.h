#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/AppState.h"

namespace zelvaret {

// The numeric test of the command line's switches. A text is numeric when,
// after optional spaces and tabs on either side, it is a plain decimal number:
// an optional leading "+" or "-", digits with at most one decimal point (at
// least one digit in all), and an optional exponent ("e" or "E", an optional
// sign, digits). Hexadecimal forms, thousands separators, currency signs and
// an empty text are not numeric.
bool isNumericText(std::string_view text);

// The value of a numeric text; nullopt when isNumericText says no.
std::optional<double> numericValue(std::string_view text);

// Reads the program's command line (its arguments joined by single spaces)
// into the state:
//  - the last word before the first ".DAT" (any letter case) is the data file:
//    it becomes commandLineDataFile, and dataFileDir / dataFileName (a word
//    without a "/" is a name in appDir);
//  - "/R" (any case) switches runAtStart on and fills runList with the
//    numeric comma-separated pieces of its word, as they were written;
//  - "/X" (any case) switches exitAtStart on and sets exitDelay from the
//    number that follows, 0 without one. The delay is a 16-bit number: a value
//    outside -32768..32767 is ignored as an overflow and leaves it 0.
// A switch counts only at the start of a word and outside the data file word,
// so that "/R" and "/X" inside a path such as "/root/x.dat" are not taken for
// switches. Nothing here fails: an unusable part is skipped.
void parseCommandLine(std::string_view commandLine, AppState& state);

}  // namespace zelvaret
