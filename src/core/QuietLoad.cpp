/*
 * Loads the settings and then a data file without a user interface. quietLoad runs getSetup and
 * readDataFile against a QuietHost, which refuses each question and collects its text in reports.
 * The settings come first because they supply the data file's directory and name when the caller
 * gives none.
 */
#include "core/QuietLoad.h"

#include <filesystem>
#include <ostream>

#include "core/DataFile.h"
#include "core/SettingsFile.h"

namespace zelvaret {

namespace {

void printReports(const QuietHost& host, std::ostream& err) {
    for (const std::string& report : host.reports) err << report << '\n';
}

}  // namespace

bool QuietHost::askYesNo(std::string_view title, std::string_view text, DefaultButton) {
    reports.push_back(std::string(title) + ": " + std::string(text));
    return false;
}

Answer QuietHost::askYesNoCancel(std::string_view title, std::string_view text) {
    reports.push_back(std::string(title) + ": " + std::string(text));
    return Answer::Cancel;
}

QuietLoadResult quietLoad(AppState& state, QuietHost& host, const std::optional<std::string>& file,
                          std::ostream& err) {
    if (!getSetup(state, host)) {
        err << "zelvaret: cannot read the settings file " << settingsFilePath(state) << '\n';
        printReports(host, err);
        return QuietLoadResult::SettingsUnreadable;
    }
    // Drops what the settings step reported, so that a data file failure prints only the reports
    // of its own reading.
    host.reports.clear();
    if (file) {
        // Only the named file: the reader's look in AppDir is for the
        // settings' own file.
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::absolute(*file, ec);
        if (ec || !std::filesystem::is_regular_file(path, ec)) {
            err << "zelvaret: no such data file: " << *file << '\n';
            return QuietLoadResult::DataFileMissing;
        }
        // These replace the place getSetup took from the settings: "/tmp/a.dat" becomes "/tmp/"
        // and "a.dat". The slash is needed because directory and name are joined by plain
        // concatenation.
        state.dataFileDir = path.parent_path().string() + "/";
        state.dataFileName = path.filename().string();
        // While this is set, writeSetup leaves the stored data file keys alone.
        state.commandLineDataFile = path.string();
    } else if (state.dataFileName.empty()) {
        state.dataFileName = std::string(kDefaultDataFileName);
    }
    const DataFileLoad result = readDataFile(state, host);
    if (result == DataFileLoad::Read) return QuietLoadResult::Read;
    err << "zelvaret: cannot read the data file "
        << (file ? *file : state.dataFileDir + state.dataFileName) << '\n';
    if (result == DataFileLoad::Blank) {
        err << "the file does not exist\n";
        return QuietLoadResult::DataFileMissing;
    }
    printReports(host, err);
    return QuietLoadResult::DataFileUnreadable;
}

}  // namespace zelvaret
