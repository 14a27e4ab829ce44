#pragma once

#include "core/AppState.h"

namespace zelvaret {

// Holds EditInProgress on for the lifetime of the guard, so the due check
// stays out while a command's editor or run, or the due check itself, is
// under way. The value it found is put back at the end, so holds nest: a
// command started inside another hold (a run that is itself a dispatch)
// does not end the outer one.
class EditInProgressGuard {
  public:
    explicit EditInProgressGuard(AppState& state) : state_(state), previous_(state.editInProgress) {
        state_.editInProgress = true;
    }
    ~EditInProgressGuard() { state_.editInProgress = previous_; }
    EditInProgressGuard(const EditInProgressGuard&) = delete;
    EditInProgressGuard& operator=(const EditInProgressGuard&) = delete;

  private:
    AppState& state_;
    bool previous_;
};

}  // namespace zelvaret
