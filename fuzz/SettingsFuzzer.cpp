// The settings reader and writer. Input: the file's bytes, then a section, a
// key and a value, cut at NUL bytes. The file written back reads as it was
// read; a value set reads back as it was set (without its line breaks), both
// at once and after the file is written and read again; a write leaves the
// other keys as they were. And through the program's own reader and writer:
// the settings read from the file, written and read again, are the same.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/DataFileFormat.h"
#include "core/Host.h"
#include "core/IniFile.h"
#include "core/SettingsFile.h"
#include "core/TextCodec.h"

using namespace zelvaret;

namespace {

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names the file format can hold: a section name without "]", a key that is
// not empty, holds no "=" and does not start like a comment or a section.
bool usableSection(std::string_view section) {
    return !hasLineBreak(section) && section.find(']') == std::string_view::npos;
}
bool usableKey(std::string_view key) {
    std::string_view trimmed = key;
    while (!trimmed.empty() &&
           std::string_view(" \t\v\f\x1A").find(trimmed.front()) != std::string_view::npos)
        trimmed.remove_prefix(1);
    while (!trimmed.empty() &&
           std::string_view(" \t\v\f\x1A").find(trimmed.back()) != std::string_view::npos)
        trimmed.remove_suffix(1);
    return !trimmed.empty() && !hasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

// The settings reader and writer show nothing but the error line.
class QuietHost : public Host {
  public:
    bool askYesNo(std::string_view, std::string_view, DefaultButton) override { return false; }
    Answer askYesNoCancel(std::string_view, std::string_view) override { return Answer::Cancel; }
    void setStatusLine(std::string_view) override {}
    void showErrorLine(std::string_view) override {}
    std::optional<PickedFile> pickFile(const FilePickRequest&) override { return std::nullopt; }
    void showAlarm(int) override {}
    void endProgram() override {}
    void setBusy(bool) override {}
};

const std::string& settingsDir();

void removeSettingsDir() {
    ::unlink((settingsDir() + std::string(kSettingsFileName)).c_str());
    ::rmdir(settingsDir().c_str());
}

// A directory of its own for the whole run, for the settings file; removed
// at exit. (Kept in a pointer, so that it outlives the exit handler.)
const std::string& settingsDir() {
    static const std::string* const dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zelvaret-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            fuzz::propertyBroken("a temporary directory can be made", __FILE__, __LINE__);
        std::atexit(removeSettingsDir);
        return new std::string(pattern + "/");
    }();
    return *dir;
}

struct ReadBack {
    Settings settings;
    std::string dataFileDir, dataFileName, persistentError;
    bool operator==(const ReadBack& other) const {
        const Settings& a = settings;
        const Settings& b = other.settings;
        return a.windowStyle == b.windowStyle && a.editFontName == b.editFontName &&
               a.editFontSize == b.editFontSize && a.pwdMessage1 == b.pwdMessage1 &&
               a.pwdMessage2 == b.pwdMessage2 && a.keyTranslate == b.keyTranslate &&
               a.keepLog == b.keepLog && a.stopHelp == b.stopHelp && a.checkFreq == b.checkFreq &&
               a.yieldToOthers == b.yieldToOthers && a.eventSort == b.eventSort &&
               dataFileDir == other.dataFileDir && dataFileName == other.dataFileName &&
               persistentError == other.persistentError;
    }
};

ReadBack readSettings(QuietHost& host) {
    AppState state;
    state.appDir = settingsDir();
    FUZZ_CHECK(getSetup(state, host).ok());
    return {state.settings, state.dataFileDir, state.dataFileName, state.persistentError};
}

// getSetup, writeSetup, getSetup: the same settings.
void checkSettingsFile(std::string_view bytes) {
    if (bytes.size() > kMaxSettingsFileBytes) return;
    const std::string path = settingsDir() + std::string(kSettingsFileName);
    FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(std::fclose(file) == 0);

    QuietHost host;
    const ReadBack first = readSettings(host);
    AppState state;
    state.appDir = settingsDir();
    FUZZ_CHECK(getSetup(state, host).ok());
    FUZZ_CHECK(writeSetup(state, host).ok());
    FUZZ_CHECK(readSettings(host) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::inputParts(data, size, 4);
    IniFile file = IniFile::fromBytes(parts[0]);
    const std::string bytes = file.toBytes();
    FUZZ_CHECK(isValidUtf8(bytes));
    FUZZ_CHECK(IniFile::fromBytes(bytes).toBytes() == bytes);
    checkSettingsFile(parts[0]);

    const std::string_view section = parts[1];
    const std::string_view key = parts[2];
    const std::string_view value = parts[3];
    if (!usableSection(section) || !usableKey(key) || !isValidUtf8(section) || !isValidUtf8(key) ||
        !isValidUtf8(value))
        return 0;
    // A key of another section that must keep its value.
    const std::string otherSection = std::string(section) + "x";
    const std::optional<std::string> otherBefore = file.value(otherSection, key);

    file.setValue(section, key, value);
    const std::string expected = storedValue(value);
    FUZZ_CHECK(file.value(section, key) == expected);
    FUZZ_CHECK(file.value(otherSection, key) == otherBefore);
    const IniFile reread = IniFile::fromBytes(file.toBytes());
    FUZZ_CHECK(reread.value(section, key) == expected);
    FUZZ_CHECK(reread.value(otherSection, key) == otherBefore);
    FUZZ_CHECK(reread.toBytes() == file.toBytes());
    return 0;
}
