/*
 * Reads the fields of one record and collects a text for each thing that would stop or alter its
 * action, without running anything. checkRecordActions() picks the check by record type; the
 * checks assemble paths and keystroke pieces, ask RecordFacts about the world outside and append
 * to one shared vector. pathProblem() turns an answer into a text or nothing, and add() drops the
 * nothing. Field names do not always tell the use: a Multi keeps its list in Keystrokes and the
 * code of its run condition in Style.
 */
#include "engine/RecordCheck.h"

#include <optional>
#include <string_view>

#include "core/PathText.h"
#include "engine/ControlPanelApplet.h"
#include "engine/EventRunner.h"
#include "engine/KeyNotation.h"
#include "engine/KeystrokePieces.h"
#include "engine/MultiCondition.h"
#include "engine/MultiList.h"
#include "engine/TaskRunner.h"
#include "scheduler/Confirmations.h"

namespace zelvaret {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string withSeparator(std::string dir) {
    return addBackslash(dir);
}

// What a record does with a path: a program is run, a file is read.
enum class PathUse { Run, Read };

// What is wrong with a path of a given kind ("program", "wave file" ...).
std::optional<std::string> pathProblem(std::string_view kind, PathUse use, const std::string& path,
                                       PathState state) {
    const std::string named = std::string(kind) + " " + quoted(path);
    switch (state) {
        case PathState::Usable:
            return std::nullopt;
        case PathState::Missing:
            return named + " does not exist";
        case PathState::DirectoryMissing:
            return named + " is in a directory that does not exist";
        case PathState::NotPermitted:
            // The only state whose wording depends on the use: a program lacks the right to run, a
            // file the right to be read.
            return named + (use == PathUse::Run ? " is not executable" : " cannot be read");
        case PathState::Directory:
            return named + " is a directory";
    }
    // Each PathState returns above, so only a value outside the enumerators gets here.
    return std::nullopt;
}

// Lets a check pass on the result of pathProblem() directly; nullopt leaves the list as it is.
void add(std::vector<std::string>& out, std::optional<std::string> finding) {
    if (finding) out.push_back(std::move(*finding));
}

// The position of a byte offset as the user counts it: characters from 1.
std::size_t characterPosition(std::string_view text, std::size_t offset) {
    // Counts the bytes before the offset that begin a UTF-8 character; continuation bytes (binary
    // 10xxxxxx) do not count. In "é{" the brace is at byte offset 2, and since only the first byte
    // of "é" counts, its position is 2.
    std::size_t position = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
    return position;
}

// Which whole pieces a sending form takes as markers rather than keys.
enum class KeystrokeForm {
    Program,  // an Event's keystrokes: {NOVERIFYW} and {NOVERIFYP}
    Task,     // a Task's keystrokes: {NOVERIFYW}
    Exit,     // an Event's exit keystrokes: none
};

bool isMarker(std::string_view piece, KeystrokeForm form) {
    // Exit keystrokes have no markers, so a marker text in them is read with the key notation like
    // any other piece.
    if (form == KeystrokeForm::Exit) return false;
    return piece == kNoVerifyWindow ||
           (form == KeystrokeForm::Program && piece == kNoVerifyProgram);
}

void checkPiece(std::string_view label, std::string_view text, std::string_view piece,
                std::vector<std::string>& out) {
    std::optional<KeyNotationFault> fault = findKeyNotationFault(piece);
    if (!fault) return;
    // The piece must be a view into text itself, not a copy, because its place is found by
    // subtracting the two pointers. A piece that begins at byte 5 with a fault at its own offset 2
    // gives byte 7, which is position 8 when one-byte characters precede it.
    const std::size_t offset = static_cast<std::size_t>(piece.data() - text.data()) + fault->offset;
    out.push_back(std::string(label) + ": position " +
                  std::to_string(characterPosition(text, offset)) + ", " + fault->reason);
}

// The pieces of a keystroke text as its sending form cuts them, each read
// with the key notation as it will be sent.
void checkKeystrokes(std::string_view label, std::string_view text, KeystrokeForm form,
                     std::vector<std::string>& out) {
    if (text.empty()) return;
    // A text without separators is one piece and is sent whole. Markers are not looked for here,
    // so even a text that is nothing but a marker is read as key notation.
    if (!KeystrokePieces::hasSeparators(text)) {
        checkPiece(label, text, text, out);
        return;
    }
    KeystrokePieces pieces(text);
    for (KeystrokePieces::Piece piece = pieces.next(); piece.found; piece = pieces.next()) {
        if (piece.text.empty() || isMarker(piece.text, form)) continue;
        checkPiece(label, text, piece.text, out);
    }
    // Only after the loop has run out does start() mark what follows the last separator, which is
    // reported instead of being read as keys.
    const std::string_view tail = text.substr(pieces.start());
    if (!tail.empty())
        out.push_back(std::string(label) + ": " + quoted(tail) +
                      " after the last separator is never sent");
}

void checkWorkingDirectory(const EventRecord& r, bool programStart, RecordFacts& facts,
                           std::vector<std::string>& out) {
    const std::string& dir = r[field::WorkingDir];
    // A field of one character counts as no working directory, just like an empty one;
    // checkEvent() applies the same limit when it passes the directory on for a document.
    if (dir.size() <= 1) return;
    // A program start uses the field without its last character, the
    // separator it is written with; a document start uses it as it is.
    const std::string used = programStart ? dir.substr(0, dir.size() - 1) : dir;
    if (facts.directoryExists(used)) return;
    // Tells a missing separator apart from a missing directory. With "/opt/app" a program start
    // would use "/opt/ap"; if that does not exist but "/opt/app" does, the finding names the
    // missing ending.
    if (programStart && dir.back() != kDirSeparator && facts.directoryExists(dir)) {
        out.push_back("working directory " + quoted(dir) + " is not used: it does not end in " +
                      quoted(std::string(1, kDirSeparator)));
        return;
    }
    out.push_back("working directory " + quoted(dir) + " does not exist");
}

void checkEvent(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    const std::string& file = r[field::ProgramFile];
    const std::string& commandLine = r[field::CommandLine];
    // A program file takes precedence, and the command line then holds its arguments. Only without
    // a program file is the command line itself the document to open.
    if (!file.empty()) {
        const std::string program = withSeparator(r[field::ProgramDir]) + file;
        // The look-up gets the whole line with its arguments, as a start would, while the finding
        // names only the program's path.
        const std::string started = commandLine.empty() ? program : program + " " + commandLine;
        add(out, pathProblem("program", PathUse::Run, program, facts.program(started)));
        checkWorkingDirectory(r, /*programStart=*/true, facts, out);
    } else if (!commandLine.empty()) {
        // The size of out shows whether the directory check found anything. If it did, the
        // document is not looked up, since a relative name would be resolved against that faulty
        // directory and reported a second time.
        const std::size_t before = out.size();
        checkWorkingDirectory(r, /*programStart=*/false, facts, out);
        if (out.size() == before) {
            const std::string& dir = r[field::WorkingDir];
            add(out, pathProblem("document", PathUse::Read, commandLine,
                                 facts.document(commandLine, dir.size() > 1 ? dir : "")));
        }
    } else {
        out.push_back("nothing to run: no program and no document");
    }
    checkKeystrokes("keystrokes", r[field::Keystrokes], KeystrokeForm::Program, out);
    // Exit keystrokes matter only when a window title to close is given, so without one even a
    // faulty text yields no finding.
    if (!r[field::CloseWindowTitle].empty())
        checkKeystrokes("exit keystrokes", r[field::ExitKeystrokes], KeystrokeForm::Exit, out);

    const std::string& reload = r[field::ReloadFile];
    if (reload.empty()) return;
    const std::string reloadProgram = withSeparator(r[field::ReloadDir]) + reload;
    // Without a maximum run time the Reload program is never started, so that alone is reported
    // and its path is not looked up.
    if (maximumRunSeconds(r[field::MaxRunMinutes]) == 0) {
        out.push_back("Reload program " + quoted(reloadProgram) +
                      " never starts: the record has no maximum run time");
        return;
    }
    add(out,
        pathProblem("Reload program", PathUse::Run, reloadProgram, facts.program(reloadProgram)));
}

void checkAlarm(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    // Without a directory the alarm beeps instead of playing a file.
    if (r[field::PlayWave] != "T" || r[field::WaveDir].empty()) return;
    // The file name is not tested for being empty; in that case the path looked up is the
    // directory alone.
    const std::string wave = withSeparator(r[field::WaveDir]) + r[field::WaveFile];
    add(out, pathProblem("wave file", PathUse::Read, wave, facts.file(wave)));
}

void checkApplet(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    const std::string& applet = r[field::TaskArgument];
    const std::string_view file = appletFileFor(applet);
    // An empty file name has two causes: the applet is unknown, or it is the Control Panel itself.
    // Only the first is a finding.
    if (file.empty() && applet != "Control Panel") {
        out.push_back("applet " + quoted(applet) + " is unknown: the Control Panel opens instead");
    }
    // Later findings name what would really open: for an unknown applet this is the Control Panel,
    // so one record can give both the "unknown" text and one about the panel.
    const std::string panel = file.empty() ? std::string("Control Panel") : applet;
    switch (facts.settingsPanel(file)) {
        case PanelState::Available:
            break;
        case PanelState::NoCounterpart:
            out.push_back("applet " + quoted(panel) + " has no counterpart on this desktop");
            break;
        case PanelState::NotInstalled:
            out.push_back("applet " + quoted(panel) +
                          ": the settings tool that stands in for it is not installed");
            break;
    }
    checkKeystrokes("keystrokes", r[field::Keystrokes], KeystrokeForm::Task, out);
}

void checkTask(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    const std::string& function = r[field::TaskFunction];
    if (function == kExitFunction) {
        const std::string& mode = r[field::TaskArgument];
        // Two sources of valid modes are tried: the one that closes the program itself, and those
        // that sessionExitFor() knows.
        if (mode != kExitZelvaretMode && !sessionExitFor(mode))
            out.push_back("exit mode " + quoted(mode) + " is unknown: the task does nothing");
    } else if (function == kAppletFunction) {
        checkApplet(r, facts, out);
    } else if (function == kSendKeysFunction) {
        // An empty text gives this finding only, because checkKeystrokes() returns at once for it.
        if (r[field::Keystrokes].empty()) out.push_back("no keystrokes to send");
        checkKeystrokes("keystrokes", r[field::Keystrokes], KeystrokeForm::Task, out);
        const std::string& target = r[field::TargetWindow];
        if (target.empty() || target == kProgramTitle)
            out.push_back("no window named to send keystrokes to");
    } else {
        out.push_back("function " + quoted(function) + " is unknown: the task does nothing");
    }
}

void checkMultiList(const EventTable& table, const EventRecord& r, std::vector<std::string>& out) {
    const std::optional<std::vector<int>> items = parseMultiList(r[field::Keystrokes]);
    // A text without the "<ML>" prefix and a list without items are treated alike, as in
    // MultiRunner::run().
    if (!items || items->empty()) {
        out.push_back("the list is empty");
        return;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        const int item = (*items)[i];
        // Numbered from 1 like the runner's log lines, so a finding and a log line about the same
        // item agree.
        const std::string named =
            "list item " + std::to_string(i + 1) + " names #" + std::to_string(item);
        // Tested before validRow(), so that a negative number is not described as past the end. In
        // a table whose last row is 9, item -1 "is no row" while item 12 is "past the end".
        if (item < 0) {
            out.push_back(named + ", which is no row");
        } else if (!table.validRow(item)) {
            out.push_back(named + ", past the end of the table (last row #" +
                          std::to_string(table.lastRow()) + ")");
        } else if (table.field(item, field::Type) == "Multi") {
            out.push_back(named + ", a Multi, which the runner skips");
        }
    }
}

void checkRunIf(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    if (r[field::PlayWave] != "T") return;
    const std::string& code = r[field::Style];
    // The code decides which fields hold the operand: 0 uses CloseWindowTitle as a window, 1 and 2
    // use ReloadDir and ReloadFile as a file. Codes 3 to 5 are accepted without looking at an
    // operand.
    if (code == "0") {
        if (conditionOperandUnspecified(r[field::CloseWindowTitle]))
            out.push_back("\"Only run if\" names no window: the list never runs");
    } else if (code == "1" || code == "2") {
        const std::string& dir = r[field::ReloadDir];
        const std::string& name = r[field::ReloadFile];
        // Directory and name are judged together, so the file counts as unnamed only by their
        // joined text. A named file that is absent gives just a note, because it may appear before
        // the list runs.
        if (conditionOperandUnspecified(dir + name))
            out.push_back("\"Only run if\" names no file: the list never runs");
        else if (!facts.conditionFileListed(dir, name))
            out.push_back("note: \"Only run if\" file " + quoted(dir + name) +
                          " does not exist now: the list runs only while it does");
    } else if (code != "3" && code != "4" && code != "5") {
        out.push_back("\"Only run if\" condition code " + quoted(code) +
                      " is unknown: the list never runs");
    }
}

void checkCancelIf(const EventRecord& r, RecordFacts& facts, std::vector<std::string>& out) {
    // The cancel condition is in force only with this function set; otherwise its fields are
    // ignored whatever they hold.
    if (r[field::TaskFunction] != kExitFunction) return;
    const std::string& code = r[field::TaskArgument];
    if (code != "2" && code != "3") return;
    const std::string& dir = r[field::WaveDir];
    const std::string& name = r[field::WaveFile];
    // Unlike the run condition, a file left unspecified gives no finding here; only a named file
    // that is not there now is worth a note.
    if (conditionOperandUnspecified(dir + name) || facts.conditionFileListed(dir, name)) return;
    out.push_back("note: \"Cancel if\" file " + quoted(dir + name) +
                  " does not exist now: the list is not cancelled while it does not");
}

}  // namespace

void checkRecordActions(const EventTable& table, int row, RecordFacts& facts,
                        std::vector<std::string>& out) {
    // A row outside the table adds nothing, so the caller cannot tell it from a record without
    // findings by out alone.
    if (!table.validRow(row)) return;
    // A copy: the checks build their paths and texts from the fields.
    const EventRecord r = table.record(row);
    const std::string& type = r[field::Type];
    if (type == "Event") {
        checkEvent(r, facts, out);
    } else if (type == "Alarm") {
        checkAlarm(r, facts, out);
    } else if (type == "Task") {
        checkTask(r, facts, out);
    } else if (type == "Multi") {
        // The order follows MultiRunner::run(): the run condition is tested first, then the list
        // is read, then the cancel condition is tested before the items.
        checkRunIf(r, facts, out);
        checkMultiList(table, r, out);
        checkCancelIf(r, facts, out);
    }
}

}  // namespace zelvaret
