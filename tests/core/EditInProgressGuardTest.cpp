#include <gtest/gtest.h>

#include "core/EditInProgressGuard.h"

namespace zelvaret {
namespace {

TEST(EditInProgressGuard, HoldsTheFlagAndPutsBackWhatItFound) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "held before" : "free before");
        AppState state;
        state.editInProgress = before;
        {
            EditInProgressGuard hold(state);
            EXPECT_TRUE(state.editInProgress);
        }
        EXPECT_EQ(state.editInProgress, before);
    }
}

// A run that is itself a dispatch of the due check holds the flag inside the
// due check's hold: its end must not let the due check in early.
TEST(EditInProgressGuard, AnInnerHoldLeavesTheOuterOneInPlace) {
    AppState state;
    {
        EditInProgressGuard outer(state);
        { EditInProgressGuard inner(state); }
        EXPECT_TRUE(state.editInProgress);
    }
    EXPECT_FALSE(state.editInProgress);
}

}  // namespace
}  // namespace zelvaret
