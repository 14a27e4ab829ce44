#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/Host.h"

namespace zelvaret {

// A host for reading the program's files without a display: every question
// is answered No (Cancel), nothing is picked, and the questions and error
// lines it was given are kept in reports.
class QuietHost : public Host {
  public:
    std::vector<std::string> reports;

    bool askYesNo(std::string_view title, std::string_view text, DefaultButton) override;
    Answer askYesNoCancel(std::string_view title, std::string_view text) override;
    void setStatusLine(std::string_view) override {}
    void showErrorLine(std::string_view text) override { reports.emplace_back(text); }
    std::optional<PickedFile> pickFile(const FilePickRequest&) override { return std::nullopt; }
    void showAlarm(int) override {}
    void endProgram() override {}
    void setBusy(bool) override {}
};

enum class QuietLoadResult {
    Read,
    SettingsUnreadable,
    DataFileMissing,
    DataFileUnreadable,
};

// Reads the settings of state.appDir, then the data file with the reader,
// text decoding and normalisation of a start: file when given (a path), else
// the current data file of the settings ("Event.dat" when they name none,
// looked for in AppDir as well, as a start does). Asks nothing and writes
// nothing; the reason of a failure goes to err as one or more lines.
QuietLoadResult quietLoad(AppState& state, QuietHost& host, const std::optional<std::string>& file,
                          std::ostream& err);

}  // namespace zelvaret
