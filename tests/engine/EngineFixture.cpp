/*
 * Parses key notation for tests; a bad notation fails the test and gives an empty sequence.
 */
#include "EngineFixture.h"

#include "engine/KeyNotation.h"

namespace zelvaret::testing {

KeySequence keysOf(std::string_view notation) {
    auto keys = parseKeyNotation(notation);
    EXPECT_TRUE(keys.ok()) << notation;
    return keys.ok() ? keys.value() : KeySequence{};
}

}  // namespace zelvaret::testing
