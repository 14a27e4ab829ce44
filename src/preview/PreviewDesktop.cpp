/*
 * Answers typing, program starts and settings panels with an Error, whose text names the refused
 * command line or applet, and turns a sleep into a step of the virtual clock.
 */
#include "preview/PreviewDesktop.h"

namespace zelvaret {

Status PreviewDesktop::typeKeys(const KeySequence&, int) {
    return Error{5, "The schedule preview types no keys"};
}

Result<StartedProcess> PreviewDesktop::startProgram(std::string_view commandLine, int,
                                                    std::string_view) {
    return Error{53, "File not found (the schedule preview starts no program: " +
                         std::string(commandLine) + ")"};
}

Result<StartedProcess> PreviewDesktop::openSettingsPanel(std::string_view applet, int) {
    return Error{53, "File not found (the schedule preview opens no settings panel: " +
                         std::string(applet) + ")"};
}

// Zero and negative waits leave the virtual clock where it is.
void PreviewDesktop::sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) time_.sleepFor(milliseconds);
}

}  // namespace zelvaret
