// The Zelvaret program: handles the options that need no display, then runs
// the start-up steps with the real files, the Qt window and the event loop.
#include <cstdlib>

#include "app/ExecutablePath.h"
#include "app/ProgramOptions.h"
#include "app/QtStartupActions.h"
#include "app/StartupEnvironment.h"
#include "core/AppState.h"
#include "core/Startup.h"

int main(int argc, char** argv) {
    using namespace zelvaret;
    const StartupPlaces places = readStartupPlaces(
        executableDirectory(), [](const char* name) { return std::getenv(name); });

    if (std::optional<int> ended = handleProgramOptions(argc, argv, places)) return *ended;

    AppState state;
    QtStartupActions actions(argc, argv, state,
                             places.executableDir ? places.executableDir.value() : std::string());
    return runMain(places, actions, state);
}
