/*
 * Turns the clicks, typing and focus moves of the Event Properties dialog into changes of the
 * shared edit buffer. The constructor loads the buffer and then derives what is shown from it.
 * After that the editing methods update the buffer together with the few values kept beside it,
 * such as the shown keystrokes, program names and list positions, so that both stay in step. File
 * pickers hand back a result through Host, while sub-windows opened through EditorWindows are
 * followed by a fresh look at the shared state. Help goes from a window part to a short code for
 * fieldHelpText, or to a text kept here.
 */
#include "ui/presenters/EventPropertiesPresenter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/EventRecord.h"
#include "core/FileSystem.h"
#include "core/PathText.h"
#include "core/Selection.h"
#include "core/TextCodec.h"
#include "ui/presenters/FieldHelp.h"

namespace zelvaret {

namespace {

// Entries are matched as text, leading zero included: a stored "05" is found at position 2, while
// "5" is not found at all.
constexpr std::array<std::string_view, 13> kKeyDelays{"01", "02", "05",  "10",  "15",  "30", "45",
                                                      "60", "90", "120", "240", "480", "960"};
// Runs parallel to kWindowStyleCodes, so an entry added or moved here needs the same change there.
// "Maximized" at position 2, for example, is stored as the code "3".
constexpr std::array<std::string_view, 5> kWindowStyles{"Normal", "Minimized", "Maximized",
                                                        "Background", "Invisible"};
// The show codes the Event runner hands to the platform, by list position.
constexpr std::array<std::string_view, 5> kWindowStyleCodes{"1", "2", "3", "7", "0"};
constexpr std::array<std::string_view, 8> kReloadDelays{"01", "02", "05", "10",
                                                        "15", "30", "45", "60"};

// The position of value among the entries; 0 when it is none of them.
template <std::size_t N>
int positionOf(const std::array<std::string_view, N>& entries, std::string_view value) {
    // Because a miss also gives 0, the caller cannot tell it from a hit on the first entry. The
    // constructor relies on this to turn an unknown value into the first choice.
    const auto found = std::find(entries.begin(), entries.end(), value);
    return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
}

// The array serves only to supply its length N, so each list is checked against its own size.
template <std::size_t N>
bool validPosition(const std::array<std::string_view, N>&, int position) {
    return position >= 0 && position < static_cast<int>(N);
}

int fieldOf(EventPropertiesPresenter::Box box) {
    using Box = EventPropertiesPresenter::Box;
    // There is no default label, so a compiler that warns about unhandled enumerators can report a
    // Box added later. Until such a box gets its own case it would end at the return below the
    // switch and read and write the description.
    switch (box) {
        case Box::Description:
            return field::Description;
        case Box::CommandLine:
            return field::CommandLine;
        case Box::Keystrokes:
            return field::Keystrokes;
        case Box::WindowToClose:
            return field::CloseWindowTitle;
        case Box::ExitKeystrokes:
            return field::ExitKeystrokes;
        case Box::WorkingDir:
            return field::WorkingDir;
    }
    return field::Description;
}

// A path split after its last directory separator; nullopt when it has none.
std::optional<std::pair<std::string, std::string>> splitAtLastSeparator(std::string_view path) {
    // The separator stays with the directory part, so that joining both parts gives the path back.
    // With a backslash as separator, "C:\Apps\calc.exe" gives "C:\Apps\" and "calc.exe"; a path
    // ending in the separator gives an empty name.
    const std::size_t last = path.rfind(kDirSeparator);
    if (last == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(path.substr(0, last + 1)), std::string(path.substr(last + 1))};
}

// True when the file system could not answer whether path exists (a
// directory that may not be searched, say), as opposed to a plain "no".
bool existenceUnknown(const std::string& path) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    // exists() clears the error whenever the status is known, and "not found" counts as known. An
    // error that is still set therefore means the question went unanswered. The overload with an
    // error code also reports such a failure here instead of throwing.
    return !exists && error;
}

}  // namespace

CommandLinePickStart commandLinePickStart(std::string_view commandLine,
                                          std::string_view fallbackDir) {
    // The first dot in the whole line decides, not the last. With "edit notes.txt /p" the dot is
    // at index 10, so the first 14 characters, "edit notes.txt", are kept, and dropping everything
    // up to the last space leaves "notes.txt". It has no separator, so the result is fallbackDir
    // with "notes.txt" as the name.
    const std::size_t dot = commandLine.find('.');
    if (dot == std::string_view::npos) return {std::string(commandLine), {}};
    // The text up to and including the three characters of the extension,
    // then its last word.
    std::string_view word = commandLine.substr(0, std::min(commandLine.size(), dot + 4));
    // Each pass removes at least the space it found, so the loop ends. Text that ends in a space
    // leaves an empty word, which then becomes an empty name in fallbackDir.
    for (std::size_t space; (space = word.find(' ')) != std::string_view::npos;)
        word.remove_prefix(space + 1);
    if (auto parts = splitAtLastSeparator(word)) return {parts->first, parts->second};
    return {std::string(fallbackDir), std::string(word)};
}

EventPropertiesPresenter::EventPropertiesPresenter(AppState& state, Host& host,
                                                   EditorWindows& windows)
    : state_(state), host_(host), windows_(windows) {
    // This has to come first: every value set below is read from the edit buffer, which until now
    // may hold another record.
    copyIntoEditBuffer(state_, EditorFields::All);
    // A Multi's list of records is no keystroke text: the box stays empty and
    // the field keeps it until the box is typed in or left.
    const std::string& keys = field(field::Keystrokes);
    // rfind with start position 0 can match only at the very beginning, which makes it a test for
    // the prefix. A "<ML>" further inside the text does not count.
    if (keys.rfind("<ML>", 0) != 0) keystrokesShown_ = keys;
    // Anything but "T" shows as unchecked. Unlike the list values below, an odd value is not
    // replaced here and stays in the field until the box is clicked.
    askFirst_ = field(field::AskFirst) == "T";
    // The reload name is shown as stored, without the look at the disk that the program name gets
    // on the next line.
    reloadName_ = field(field::ReloadFile);
    showProgramIfItExists();
    // Selecting the list entries is a choice like the user's: an empty or
    // unknown value becomes the first entry.
    keyDelayChosen(positionOf(kKeyDelays, field(field::KeyDelay)));
    // The stored code is looked up, not the visible style name: "7" is found at position 3, which
    // the window shows as "Background".
    windowStyleChosen(positionOf(kWindowStyleCodes, field(field::Style)));
    reloadDelayChosen(positionOf(kReloadDelays, field(field::ReloadDelay)));
}

// Hands out a reference into the shared buffer, so an assignment through it takes effect there at
// once, and a reference held across a sub-window call sees what is in the field afterwards. The
// number goes in as an index without a check here and must be one of the field constants.
std::string& EventPropertiesPresenter::field(int number) {
    return state_.editBuffer[static_cast<std::size_t>(number)];
}

// Runs once, from the constructor, while programName_ is still empty; finding nothing therefore
// simply leaves it empty. Directory and name are joined before splitting, so the lookup works on
// the full path even if the name field contains a directory itself.
void EventPropertiesPresenter::showProgramIfItExists() {
    const std::string& dir = field(field::ProgramDir);
    const std::string& name = field(field::ProgramFile);
    const auto parts = splitAtLastSeparator(dir + name);
    const std::string lookIn = parts ? parts->first : std::string();
    const std::string lookFor = parts ? parts->second : dir + name;
    if (name.empty()) return;
    // A program file that is gone shows no name; the fields keep it. When the
    // test itself fails the name is shown all the same.
    const std::optional<std::string> found = findNameIgnoringCase(lookIn, lookFor);
    // The entry found is compared with the name field and not with lookFor. If the directory is
    // stored without its closing separator, "C:\Apps" and "calc.exe" join to a search for
    // "Appscalc.exe" in "C:\", and a file of that name must not pass for the program. Both sides
    // are put in upper case because the lookup ignores case too.
    if ((found && upperCaseForCompare(*found) == upperCaseForCompare(name)) ||
        existenceUnknown(dir + name))
        programName_ = name;
}

// The keystrokes are the one box whose text can differ from its field, namely while a "<ML>" list
// is held back, so they come from their own copy.
std::string EventPropertiesPresenter::boxText(Box box) const {
    if (box == Box::Keystrokes) return keystrokesShown_;
    return state_.editBuffer[static_cast<std::size_t>(fieldOf(box))];
}

const std::array<std::string_view, 13>& EventPropertiesPresenter::keyDelayEntries() {
    return kKeyDelays;
}
const std::array<std::string_view, 5>& EventPropertiesPresenter::windowStyleEntries() {
    return kWindowStyles;
}
const std::array<std::string_view, 5>& EventPropertiesPresenter::windowStyleCodes() {
    return kWindowStyleCodes;
}
const std::array<std::string_view, 8>& EventPropertiesPresenter::reloadDelayEntries() {
    return kReloadDelays;
}

// For the keystrokes both the shown copy and the field are set, which ends any difference between
// them: a "<ML>" list in the field is replaced by the text given here.
void EventPropertiesPresenter::boxChanged(Box box, std::string_view text) {
    if (box == Box::Keystrokes) keystrokesShown_ = text;
    field(fieldOf(box)) = text;
}

void EventPropertiesPresenter::askFirstClicked(bool checked) {
    askFirst_ = checked;
    field(field::AskFirst) = checked ? "T" : "F";
}

// A position outside the list, such as -1 for no selection, changes neither the selection nor the
// field. A valid one sets both: position 5 writes "30".
void EventPropertiesPresenter::keyDelayChosen(int position) {
    if (!validPosition(kKeyDelays, position)) return;
    keyDelayPosition_ = position;
    field(field::KeyDelay) = kKeyDelays[static_cast<std::size_t>(position)];
}

// Stores the code and not the entry the user sees: choosing "Invisible" at position 4 writes "0".
// The position is checked against the code array, since that is the one indexed.
void EventPropertiesPresenter::windowStyleChosen(int position) {
    if (!validPosition(kWindowStyleCodes, position)) return;
    windowStylePosition_ = position;
    field(field::Style) = kWindowStyleCodes[static_cast<std::size_t>(position)];
}

// This list ends at "60", position 7, although the key delay list goes on. A stored reload delay
// of "90" is therefore unknown here, and the constructor replaces it with "01".
void EventPropertiesPresenter::reloadDelayChosen(int position) {
    if (!validPosition(kReloadDelays, position)) return;
    reloadDelayPosition_ = position;
    field(field::ReloadDelay) = kReloadDelays[static_cast<std::size_t>(position)];
}

// The description is taken from the edit buffer, so the picker receives the text as edited so far,
// not the one in the table. The buffer is read directly because field() is not const.
FilePickRequest EventPropertiesPresenter::request(FilePickRequest::Mode mode, std::string startDir,
                                                  std::string startName, bool tracksDir) const {
    FilePickRequest request;
    request.mode = mode;
    request.startDir = std::move(startDir);
    request.startName = std::move(startName);
    request.tracksDir = tracksDir;
    request.description = state_.editBuffer[field::Description];
    return request;
}

// Shared by the event's program and the reload program; the caller names the two fields and the
// shown name that belong together. Since the name is refreshed after Cancel as well, a program
// name hidden at opening because its file was gone becomes visible once the picker has been
// opened.
void EventPropertiesPresenter::pickProgram(FilePickRequest::Mode mode, int dirField, int fileField,
                                           std::string& shownName) {
    // After Cancel the fields keep their values, and the name shows them.
    const std::optional<PickedFile> picked =
        host_.pickFile(request(mode, field(dirField), field(fileField), false));
    if (picked) {
        field(dirField) = picked->dir;
        field(fileField) = picked->name;
    }
    shownName = field(fileField);
}

// Empties the directory along with the name. A leftover directory would make
// fillInReloadFromWindowList take the reload program as already chosen.
void EventPropertiesPresenter::clearProgram(int dirField, int fileField, std::string& shownName) {
    field(dirField).clear();
    field(fileField).clear();
    shownName.clear();
}

void EventPropertiesPresenter::setProgram() {
    pickProgram(FilePickRequest::Mode::Program, field::ProgramDir, field::ProgramFile,
                programName_);
}

void EventPropertiesPresenter::clearProgram() {
    clearProgram(field::ProgramDir, field::ProgramFile, programName_);
}

// The picked path replaces the whole command line, including any other words: "edit notes.txt /p"
// becomes just the path of the file picked. Cancel leaves the line as it was.
void EventPropertiesPresenter::pickCommandLine() {
    const CommandLinePickStart start =
        commandLinePickStart(field(field::CommandLine), field(field::WorkingDir));
    const std::optional<PickedFile> picked = host_.pickFile(
        request(FilePickRequest::Mode::CommandLineFile, start.dir, start.name, true));
    if (!picked) return;
    std::string dir = picked->dir;
    // The directory is joined directly to the entry name below, so the separator has to be in
    // place first; the lookup uses the completed directory too.
    addBackslash(dir);
    // The entry's own spelling: a name typed in another letter case would
    // not be found again when the command line is opened.
    const std::optional<std::string> found = findNameIgnoringCase(dir, picked->name);
    // When no entry matches the picked name, only the directory is written, so the field never
    // receives a file name that was not found.
    field(field::CommandLine) = found ? dir + *found : dir;
}

void EventPropertiesPresenter::pickWorkingDirectory() {
    const std::optional<PickedFile> picked = host_.pickFile(
        request(FilePickRequest::Mode::WorkingDirectory, field(field::WorkingDir), {}, true));
    if (picked) field(field::WorkingDir) = picked->dir;
}

// The fill-in has to follow the window list, because it works from the program recorded in the
// shared state at that moment.
void EventPropertiesPresenter::chooseWindowToClose() {
    windows_.openWindowList(WindowListTarget::CloseFirst);
    fillInReloadFromWindowList();
}

void EventPropertiesPresenter::fillInReloadFromWindowList() {
    // The program of the window picked last is the usual one to start again
    // afterwards, unless a reload program is chosen already.
    const std::string& program = state_.windowListProgram;
    // One filled field, directory or file, is enough to count as a choice and block the
    // suggestion.
    if (program.empty() || !field(field::ReloadFile).empty() || !field(field::ReloadDir).empty())
        return;
    // A program path without a separator is ignored, because it cannot fill both fields. From
    // "C:\Apps\calc.exe" the directory becomes "C:\Apps\" and the file "calc.exe".
    const auto parts = splitAtLastSeparator(program);
    if (!parts) return;
    field(field::ReloadDir) = parts->first;
    field(field::ReloadFile) = parts->second;
    reloadName_ = field(field::ReloadFile);
}

void EventPropertiesPresenter::clearWindowToClose() {
    field(field::CloseWindowTitle).clear();
}

void EventPropertiesPresenter::setReloadProgram() {
    pickProgram(FilePickRequest::Mode::ReloadProgram, field::ReloadDir, field::ReloadFile,
                reloadName_);
}

void EventPropertiesPresenter::clearReloadProgram() {
    clearProgram(field::ReloadDir, field::ReloadFile, reloadName_);
}

// The shown copy is taken again after the editor call; without that, boxText would go on returning
// the text from before.
void EventPropertiesPresenter::editKeystrokes() {
    windows_.openKeystrokeEditor();
    keystrokesShown_ = field(field::Keystrokes);
}

void EventPropertiesPresenter::openKeystrokeReference() {
    windows_.openKeystrokeReference();
}

// kCaption starts with "Event", which makes fieldHelpText choose the Event wording. The text is a
// temporary that lives only until showHelp returns.
void EventPropertiesPresenter::help(std::string_view code) {
    windows_.showHelp(fieldHelpText(kCaption, code));
}

// Each part is listed, without a default, so a new Part needs a decision here. Background shows an
// empty text, whereas the three lists return without a call and leave the present help in place.
void EventPropertiesPresenter::hovered(Part part) {
    switch (part) {
        case Part::DescriptionCaption:
        case Part::DescriptionBox:
            return help("T1");
        case Part::AskFirstBox:
            return help("C1");
        case Part::ProgramCaption:
        case Part::ProgramName:
        case Part::ProgramSet:
            return help("B2");
        case Part::ProgramClear:
        case Part::ReloadClear:
        case Part::TitleClear:
            return help("B1");
        case Part::WindowStyleCaption:
            return windows_.showHelp(windowStyleHelp());
        case Part::CommandLineCaption:
        case Part::CommandLineBox:
            return help("T2");
        case Part::WorkDirCaption:
        case Part::WorkDirBox:
            return windows_.showHelp(workDirHelp());
        case Part::KeystrokesCaption:
            return help("T5");
        case Part::KeystrokesBox:
            return help("T4");
        case Part::KeyDelayCaption:
            return help("L5");
        case Part::KillFrame:
            return windows_.showHelp(killFrameHelp());
        case Part::TitleCaption:
        case Part::TitleBox:
        case Part::TitleSet:
            return help("T3");
        case Part::ExitKeystrokesCaption:
        case Part::ExitKeystrokesBox:
            return windows_.showHelp(exitKeystrokesHelp());
        case Part::ReloadFrame:
        case Part::ReloadName:
            return windows_.showHelp(reloadNameHelp());
        case Part::ReloadSet:
            return windows_.showHelp(reloadSetHelp());
        case Part::ReloadDelayCaption:
            return windows_.showHelp(reloadDelayHelp());
        case Part::OkButton:
            return help("OK");
        case Part::CancelButton:
            return help("EX");
        case Part::Background:
            return windows_.showHelp({});
        case Part::WindowStyleList:
        case Part::KeyDelayList:
        case Part::ReloadDelayList:
            return;  // only the lists' captions explain them
    }
}

// The key delay list is redirected to its caption because hovered() does nothing for the list
// itself. Parts that do have hover help but are missing here, such as the working directory box,
// keep the previous text when they take the focus.
void EventPropertiesPresenter::focusGained(Part part) {
    // A field that explains itself on focus shows what it shows on hover; the
    // key delay list shows its caption's text. The others leave the help line.
    switch (part) {
        case Part::DescriptionBox:
        case Part::AskFirstBox:
        case Part::ProgramSet:
        case Part::ProgramClear:
        case Part::ReloadClear:
        case Part::TitleClear:
        case Part::CommandLineBox:
        case Part::KeystrokesBox:
        case Part::TitleBox:
        case Part::TitleSet:
        case Part::OkButton:
        case Part::CancelButton:
            return hovered(part);
        case Part::KeyDelayList:
            return hovered(Part::KeyDelayCaption);
        default:
            return;
    }
}

// The text comes from the caller and takes the same path as typing, so the keystrokes update their
// shown copy as well. Other parts are ignored, whatever text is passed.
void EventPropertiesPresenter::focusLost(Part part, std::string_view boxTextNow) {
    if (part == Part::DescriptionBox) boxChanged(Box::Description, boxTextNow);
    if (part == Part::TitleBox) boxChanged(Box::WindowToClose, boxTextNow);
    if (part == Part::KeystrokesBox) boxChanged(Box::Keystrokes, boxTextNow);
}

// Buttons mark the caption of the group they belong to, so both reload buttons mark the reload
// frame. A part with no entry, such as the OK button, marks nothing.
std::optional<EventPropertiesPresenter::Part> EventPropertiesPresenter::markedCaption(
    Part focused) {
    switch (focused) {
        case Part::DescriptionBox:
            return Part::DescriptionCaption;
        case Part::AskFirstBox:
            return Part::AskFirstBox;
        case Part::ProgramSet:
        case Part::ProgramClear:
            return Part::ProgramCaption;
        case Part::WindowStyleList:
            return Part::WindowStyleCaption;
        case Part::CommandLineBox:
            return Part::CommandLineCaption;
        case Part::WorkDirBox:
            return Part::WorkDirCaption;
        case Part::KeystrokesBox:
            return Part::KeystrokesCaption;
        case Part::KeyDelayList:
            return Part::KeyDelayCaption;
        case Part::TitleBox:
        case Part::TitleClear:
            return Part::TitleCaption;
        case Part::ExitKeystrokesBox:
            return Part::ExitKeystrokesCaption;
        case Part::ReloadSet:
        case Part::ReloadClear:
            return Part::ReloadFrame;
        case Part::ReloadDelayList:
            return Part::ReloadDelayCaption;
        default:
            return std::nullopt;
    }
}

// Values the constructor put in place go along with the user's edits: a record with an unknown key
// delay is written back with "01" even if nothing was touched.
void EventPropertiesPresenter::ok() {
    writeBackEditBuffer(state_, EditorFields::All);
}

// Like the help texts below, this is a view of a string literal and stays valid for the whole run,
// so callers may keep it.
std::string_view EventPropertiesPresenter::windowStyleHelp() {
    return "Initial window style that the selected program will run in.";
}

std::string_view EventPropertiesPresenter::workDirHelp() {
    return "Specify working directory (where the program looks for files) if other than "
           "application's startup directory.  Double click on text field to bring up a path "
           "dialog.";
}

std::string_view EventPropertiesPresenter::killFrameHelp() {
    return "This area specifies a program to be terminated before this event begins.";
}

std::string_view EventPropertiesPresenter::exitKeystrokesHelp() {
    return "When Zelvaret asks the program to shut down, it may respond with an exit "
           "confirmation dialog.  If so, enter any keystrokes (such as ~ or {Enter}) needed to "
           "close the dialog.  See the keysroke reference for more info.";
}

std::string_view EventPropertiesPresenter::reloadNameHelp() {
    return "Program specified here will be launched after the event has finished executing.  "
           "Usually the same program selected to be terminated above.";
}

std::string_view EventPropertiesPresenter::reloadSetHelp() {
    return "Selects a program to be loaded after this event is finished.";
}

std::string_view EventPropertiesPresenter::reloadDelayHelp() {
    return "Delay time before loading the program selected to the left.  Zelvaret will wait "
           "this long AFTER the event program has ended before loading the selected program.";
}

}  // namespace zelvaret
