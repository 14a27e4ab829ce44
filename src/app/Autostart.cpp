/*
 * Switches the program's start with the desktop session on or off, or says which it is, by
 * writing, deleting or reading one desktop entry file. runAutostartOption checks the word, works
 * out the entry's path from the configuration directory and hands over to one of three helpers,
 * which print the result and return the exit code. Writing builds the entry's text from the
 * program's path, escaped in two passes; reporting takes the Exec value back out of whatever text
 * is on disk. No state is kept between calls: the file itself is the setting.
 */
#include "app/Autostart.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "core/AtomicFile.h"
#include "core/FileSystem.h"
#include "platform/SystemError.h"

namespace zelvaret {

namespace {

// 64 KiB, the limit handed to readFileIfExists when an entry is reported on.
constexpr std::size_t kMaxEntryBytes = std::size_t{64} << 10;

// The characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The value of key in the entry's text, or nullopt.
std::optional<std::string> entryValue(const std::string& text, std::string_view key) {
    // Goes through the text line by line and takes the first line that matches, whatever group it
    // stands in. A last line without a line break counts too: its end is the text's size, and the
    // step past it ends the loop.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // The line must be longer than the key, so that line[key.size()] exists. The "=" has to
        // follow the key at once: "Exec" finds "Exec=/opt/z" but neither "ExecPath=/opt" nor "Exec
        // =/opt/z". "Exec=" alone gives an empty string, not nullopt.
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The desktops' own ways of switching an entry off while keeping it.
bool switchedOff(const std::string& text) {
    // A missing key gives nullopt, which equals neither word, so an entry with neither key counts
    // as on. The comparison is exact: "True" or "true " does not hide the entry.
    return entryValue(text, "Hidden") == "true" ||
           entryValue(text, "X-GNOME-Autostart-enabled") == "false";
}

// Creates or replaces the entry. An existing one is not read first, so a switched-off entry is on
// again afterwards.
int writeEntry(const std::string& path, const std::string& program, std::ostream& out,
               std::ostream& err) {
    // An entry holds one value to a line, so a line break in the path would cut the Exec value
    // short and turn the rest into a line of its own. The check comes before any directory is
    // made.
    if (program.find('\n') != std::string::npos || program.find('\r') != std::string::npos) {
        err << "zelvaret: the program's path holds a line break; no autostart entry can "
               "start it\n";
        return 1;
    }
    // Keeps the last separator: "/home/u/.config/autostart/z.desktop" gives
    // "/home/u/.config/autostart/".
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    Status made = makePrivateDirectories(dir);
    // The file is written only when the directories are there; made then holds whichever step
    // failed, and one message serves both.
    if (made) made = writeFileAtomically(path, autostartEntry(program));
    if (!made) {
        err << "zelvaret: cannot write " << path << ": " << made.error().description << '\n';
        return 1;
    }
    out << "Autostart is on: " << path << " starts " << program
        << " when you log in to the desktop.\n";
    return 0;
}

// A file that is already missing is a success, so "off" can be given repeatedly and still end with
// 0.
int removeEntry(const std::string& path, std::ostream& out, std::ostream& err) {
    if (std::remove(path.c_str()) != 0) {
        if (errno == ENOENT) {
            out << "Autostart is off: there was no " << path << ".\n";
            return 0;
        }
        err << "zelvaret: cannot remove " << path << ": "
            << systemError(errno, "unlink", path).description << '\n';
        return 1;
    }
    out << "Autostart is off: removed " << path << ".\n";
    return 0;
}

// Tells three cases apart: a failed read (an error in the Result), no file (an empty optional
// inside it) and an entry that is there. Only the first returns 1; an entry that is off is an
// answer, not a failure.
int reportEntry(const std::string& path, std::ostream& out, std::ostream& err) {
    Result<std::optional<std::string>> text = readFileIfExists(path, kMaxEntryBytes);
    if (!text) {
        err << "zelvaret: cannot read " << path << ": " << text.error().description << '\n';
        return 1;
    }
    if (!text.value()) {
        out << "Autostart is off: there is no " << path << ".\n";
        return 0;
    }
    // The value is shown as it stands in the file, with its quotes and escapes, and is empty when
    // the entry has no Exec line.
    const std::string exec = entryValue(*text.value(), "Exec").value_or("");
    if (switchedOff(*text.value())) {
        out << "Autostart is off: " << path << " is there but switched off (it would start " << exec
            << ").\n";
    } else {
        out << "Autostart is on: " << path << " starts " << exec << ".\n";
    }
    return 0;
}

}  // namespace

std::string autostartEntryPath(const std::string& configHome) {
    return configHome + "autostart/" + ZELVARET_APP_ID + ".desktop";
}

// Escapes in two passes, and their order matters: first the quoting of an Exec argument, then the
// escaping of the entry's string. The path /opt/a b$c becomes "/opt/a b\$c" in the first pass and
// "/opt/a b\\$c" in the second. A backslash in the path ends up as four. A per cent sign alone
// calls for no quotes: /opt/50% becomes /opt/50%%.
std::string desktopExecValue(const std::string& program) {
    std::string quoted;
    const bool needsQuotes = program.find_first_of(kReserved) != std::string::npos;
    if (needsQuotes) quoted += '"';
    for (char c : program) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
        quoted += c;
    }
    if (needsQuotes) quoted += '"';
    // The Exec value is a string of the entry too: its backslashes are escaped
    // once more, and a per cent sign is doubled so it is not a field code.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    return value;
}

// Does not look for line breaks in program itself; writeEntry refuses those before it calls this.
std::string autostartEntry(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zelvaret\n"
           "Comment=Start the Zelvaret event scheduler with the desktop session\n"
           "Exec=" +
           desktopExecValue(program) +
           "\n"
           "Icon=" ZELVARET_APP_ID
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

int runAutostartOption(std::string_view choice, const StartupPlaces& places,
                       const std::string& program, std::ostream& out, std::ostream& err) {
    // An unknown word is refused before the configuration directory is looked for, so it returns 2
    // even where that lookup would fail.
    if (!choice.empty() && choice != "on" && choice != "off") {
        err << "zelvaret: --autostart takes on or off, not " << choice << '\n';
        return 2;
    }
    Result<std::string> configDirectory = configHome(places);
    if (!configDirectory) {
        err << "zelvaret: cannot find the configuration directory: "
            << configDirectory.error().description << '\n';
        return 1;
    }
    const std::string path = autostartEntryPath(configDirectory.value());
    if (choice == "on") return writeEntry(path, program, out, err);
    if (choice == "off") return removeEntry(path, out, err);
    return reportEntry(path, out, err);
}

}  // namespace zelvaret
