/*
 * Carries the settings between the ini file and AppState. Both directions start with
 * loadSettingsFile: getSetup fills state.settings and copies the data file's place and the error
 * text into live fields, while writeSetup sets its keys on the freshly read file and replaces the
 * file on disk. Since writeKeys stores what the state holds, getSetup has to run first, or the
 * stored values would be lost.
 */
#include "core/SettingsFile.h"

#include <algorithm>
#include <optional>

#include "core/AppState.h"
#include "core/AtomicFile.h"
#include "core/ErrorReport.h"
#include "core/FileSystem.h"
#include "core/IniFile.h"
#include "core/NumberText.h"
#include "core/PathText.h"

namespace zelvaret {

namespace {

constexpr std::string_view kGetPlace = "In Sub GetSetup";
constexpr std::string_view kWritePlace = "In Sub WriteSetup";

constexpr int kMinCheckFreq = 100;
constexpr int kMaxCheckFreq = 1000;

// The settings file's content: empty when there is no file.
Result<IniFile> loadSettingsFile(const std::string& path) {
    // Only a failed read is an error here; a missing file arrives as an empty optional and becomes
    // an IniFile made from no bytes.
    Result<std::optional<std::string>> bytes = readFileIfExists(path, kMaxSettingsFileBytes);
    if (!bytes) return bytes.error();
    return IniFile::fromBytes(bytes.value().value_or(std::string()));
}

void readKeys(const IniFile& file, Settings& settings) {
    const auto text = [&](std::string_view key, std::string_view defaultValue = "") {
        return profileString(file, kSettingsSection, key, defaultValue);
    };
    // The default passes through the same conversion as stored text, so a missing key with no
    // default gives 0.
    const auto number = [&](std::string_view key, std::string_view defaultValue = "") {
        return leadingInteger(text(key, defaultValue));
    };
    settings.windowStyle = text("WindowStyle");
    settings.dataFilePath = text("DataFilePath");
    settings.dataFileName = text("DataFileName");
    settings.errorMessage = text("ErrorMessage");
    settings.editFontName = text("EditFontName");
    settings.editFontSize = text("EditFontSize");
    settings.pwdMessage1 = text("PwdMessage1");
    settings.pwdMessage2 = text("PwdMessage2");
    settings.keyTranslate = number("KeyTranslate");
    settings.keepLog = number("KeepLog");
    settings.stopHelp = text("StopHelp");
    // The clamp follows the conversion: "50" gives 100, "abc" reads as 0 and also gives 100, and a
    // missing key gives 250.
    settings.checkFreq = std::clamp(number("CheckFreq", "250"), kMinCheckFreq, kMaxCheckFreq);
    settings.yieldToOthers = number("YieldToOthers", "0");
    settings.eventSort = number("EventSort", "3");
}

void writeKeys(const AppState& state, IniFile& file) {
    const Settings& settings = state.settings;
    const auto put = [&](std::string_view key, std::string_view value) {
        file.setValue(kSettingsSection, key, value);
    };
    const auto putNumber = [&](std::string_view key, int value) {
        put(key, std::to_string(value));
    };
    put("WindowStyle", settings.windowStyle);
    // A data file named on the command line counts for this run only, so the keys keep the values
    // already in the file.
    if (state.commandLineDataFile.empty()) {
        put("DataFilePath", state.dataFileDir);
        put("DataFileName", state.dataFileName);
    }
    put("ErrorMessage", state.persistentError);
    put("EditFontName", settings.editFontName);
    put("EditFontSize", settings.editFontSize);
    put("PwdMessage1", settings.pwdMessage1);
    put("PwdMessage2", settings.pwdMessage2);
    putNumber("KeyTranslate", settings.keyTranslate);
    putNumber("KeepLog", settings.keepLog);
    putNumber("CheckFreq", settings.checkFreq);
    putNumber("YieldToOthers", settings.yieldToOthers);
    putNumber("EventSort", settings.eventSort);
}

}  // namespace

std::string settingsFilePath(const AppState& state) {
    // A copy, because addBackslash changes its argument in place.
    std::string dir = state.settingsDir.empty() ? state.appDir : state.settingsDir;
    return addBackslash(dir) + std::string(kSettingsFileName);
}

Status getSetup(AppState& state, Host& host) {
    Result<IniFile> file = loadSettingsFile(settingsFilePath(state));
    // Runs after a failed load too, on an empty IniFile, so the state never keeps values from
    // before the call.
    readKeys(file ? file.value() : IniFile(), state.settings);
    state.dataFileDir = state.settings.dataFilePath;
    state.dataFileName = state.settings.dataFileName;
    state.persistentError = state.settings.errorMessage;
    if (!file) {
        // Has to follow the assignment of persistentError above, which would otherwise overwrite
        // the text of this error.
        reportError(state, host, file.error(), kGetPlace);
        return file.error();
    }
    return Status::success();
}

Status writeSetup(AppState& state, Host& host) {
    const std::string path = settingsFilePath(state);
    // The file is read again so that lines other than the program's keys survive the rewrite. If
    // that read fails, nothing is written, since the new file would lack them.
    Result<IniFile> file = loadSettingsFile(path);
    if (!file) {
        Error error = file.error();
        error.description += "; the settings are not saved";
        reportError(state, host, error, kWritePlace);
        return error;
    }
    writeKeys(state, file.value());
    Status written = writeFileAtomically(path, file.value().toBytes(), kPrivateWhenNew);
    if (!written) {
        reportError(state, host, written.error(), kWritePlace);
        return written;
    }
    return Status::success();
}

}  // namespace zelvaret
