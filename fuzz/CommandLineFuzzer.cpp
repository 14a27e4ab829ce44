// The command line. Whatever the text: the data file word ends in ".DAT" and
// is split into directory and name; every item of the run list is a numeric
// text; the exit delay is a 16-bit number. The numeric test and the value
// agree with each other, and the value with strtod wherever a double holds it
// (too large is infinite, too small 0).

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/CommandLine.h"

using namespace zelvaret;

namespace {

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void checkNumber(std::string_view text) {
    const std::optional<double> value = numericValue(text);
    FUZZ_CHECK(value.has_value() == isNumericText(text));
    if (!value) return;
    // strtod skips leading blanks itself; the numeric text has no others.
    const std::string plain(text);
    errno = 0;
    const double reference = std::strtod(plain.c_str(), nullptr);
    if (std::isinf(reference)) {
        FUZZ_CHECK(*value == reference);
    } else if (std::fabs(reference) >= DBL_MIN) {
        FUZZ_CHECK(*value == reference);
    } else {
        // Below the normal range: 0, or the same subnormal number.
        FUZZ_CHECK(*value == 0 || *value == reference);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::inputText(data, size);
    checkNumber(text);

    AppState state;
    state.appDir = "/app/";
    parseCommandLine(text, state);
    if (!state.commandLineDataFile.empty()) {
        FUZZ_CHECK(upper(state.commandLineDataFile).ends_with(".DAT"));
        FUZZ_CHECK(text.find(state.commandLineDataFile) != std::string_view::npos);
        if (state.commandLineDataFile.find('/') == std::string::npos) {
            FUZZ_CHECK(state.dataFileDir == state.appDir);
            FUZZ_CHECK(state.dataFileName == state.commandLineDataFile);
        } else {
            FUZZ_CHECK(state.dataFileDir + state.dataFileName == state.commandLineDataFile);
        }
    }
    FUZZ_CHECK(state.runAtStart || state.runList.empty());
    for (const std::string& item : state.runList) {
        FUZZ_CHECK(isNumericText(item));
        checkNumber(item);
    }
    FUZZ_CHECK(state.exitDelay >= -32768 && state.exitDelay <= 32767);
    FUZZ_CHECK(state.exitAtStart || state.exitDelay == 0);
    return 0;
}
