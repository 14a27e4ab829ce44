#pragma once

#include "engine/RecordFacts.h"

namespace zelvaret {

// The record facts of this system, found with the look-ups the runners
// themselves make: the program resolver of a program start (PATH included),
// the document check of the document opener, the condition runner's listing,
// and the settings panels of the desktops that XDG_CURRENT_DESKTOP names.
class SystemRecordFacts final : public RecordFacts {
  public:
    PathState program(std::string_view commandLine) override;
    PathState document(std::string_view document, std::string_view workingDirectory) override;
    PathState file(const std::string& path) override;
    bool directoryExists(const std::string& path) override;
    bool conditionFileListed(const std::string& dir, const std::string& name) override;
    PanelState settingsPanel(std::string_view appletFile) override;
};

}  // namespace zelvaret
