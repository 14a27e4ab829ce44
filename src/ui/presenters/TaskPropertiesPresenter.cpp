/*
 * Runs the Task editor on the shared edit buffer. The constructor loads the selected record into
 * it, the change handlers write straight to its fields, and the getters read them back from there;
 * ok() writes the buffer back to the record. Choosing a function decides which entries the two
 * lists offer, and the lists store their words in the fields TaskArgument and KeyDelay. The rest
 * picks the help text for hovered and focused controls and tracks which caption is marked.
 */
#include "ui/presenters/TaskPropertiesPresenter.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/Selection.h"
#include "ui/presenters/FieldHelp.h"
#include "ui/presenters/PropertiesEditorLoad.h"

namespace zelvaret {

namespace {

// These words are what the field TaskArgument holds, not only what the list shows. After a
// rewording, records with the old word open on the first entry.
const std::vector<std::string_view> kExitModes{
    "Log Off Windows", "Shut Down Windows", "Reboot Windows", "Power Off System", "Exit Zelvaret",
};

const std::vector<std::string_view> kApplets{
    "Control Panel",        "Regional Settings",        "Mouse Properties",   "System Properties",
    "Date/Time Properties", "Multimedia Properties",    "Network Properties", "Password Properties",
    "Tweak UI Properties",  "Internet Properties",      "Display Properties", "Modem Properties",
    "Add/Remove Programs",  "Accessibility Properties",
};

// Matched as text: "05" is found, while "5" is not and falls back to "01".
const std::vector<std::string_view> kDelays{
    "01", "02", "05", "10", "15", "30", "45", "60", "90", "120", "240", "480", "960",
};

// The position equals the tab number, with "Default" at 0; tabPosition() relies on this.
const std::vector<std::string_view> kTabs{
    "Default", "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
    "11",      "12", "13", "14", "15", "16", "17", "18", "19", "20",
};

// A named empty list, since modeEntries() and argumentEntries() return references that must
// outlive the call.
const std::vector<std::string_view> kNoEntries;

const std::vector<TaskFunction> kFunctionOrder{
    TaskFunction::ExitRestart, TaskFunction::ControlPanel, TaskFunction::SendKeystrokes};

constexpr std::string_view kFunctionHelpPrefix = "Task function : ";

// The position of the entry equal to the text; the first entry when none is.
int positionOf(const std::vector<std::string_view>& entries, std::string_view text) {
    // The comparison is exact, letter case included. fillLists() stores the entry it gets from
    // here, so an unknown text in the field is replaced by the first entry.
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? 0 : static_cast<int>(found - entries.begin());
}

// The tab a Control Panel task opens on, as a position in kTabs: the number
// of field 13 when it names a tab 1 to 20, else 0 ("Default"). A number that
// rounds to a position outside the list (negative, or 20.5 and more) also
// gives "Default".
int tabPosition(std::string_view tabField) {
    constexpr double kFirstTabOutOfRange = 21;
    if (tabField == "Default") return 0;
    // The same field holds the delay of a keystroke task, so "05" left from there becomes tab 5
    // and "30" becomes "Default".
    const double number = leadingNumber(tabField);
    // Leaves before the rounding, so a large number in the field never reaches the conversion to a
    // 32-bit integer.
    if (number >= kFirstTabOutOfRange) return 0;
    const int position = roundToInt32(number);
    return position >= 0 && position < static_cast<int>(kTabs.size()) ? position : 0;
}

// An empty or unknown code counts as Control Panel; the constructor then stores "RunCPLA" through
// chooseFunction().
TaskFunction functionOfCode(std::string_view code) {
    if (code == "ExitWin") return TaskFunction::ExitRestart;
    if (code == "SendKey") return TaskFunction::SendKeystrokes;
    return TaskFunction::ControlPanel;
}

// The caption a focused control marks: its group's caption, or itself for the
// check box and the option buttons.
std::optional<TaskControl> captionMarkedBy(TaskControl control) {
    switch (control) {
        case TaskControl::Description:
            return TaskControl::DescriptionCaption;
        case TaskControl::ModeList:
            return TaskControl::ModeCaption;
        case TaskControl::WindowBox:
            return TaskControl::WindowCaption;
        case TaskControl::ArgumentList:
            return TaskControl::ArgumentCaption;
        case TaskControl::Keystrokes:
            return TaskControl::KeystrokesCaption;
        case TaskControl::AskFirst:
        case TaskControl::ExitRestartOption:
        case TaskControl::ControlPanelOption:
        case TaskControl::SendKeystrokesOption:
            return control;
        // Controls with no caption to mark, such as Ok and Cancel, end in nullopt.
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

TaskPropertiesPresenter::TaskPropertiesPresenter(AppState& state, Host& host,
                                                 EditorWindows& windows)
    : state_(state), windows_(windows) {
    // Must come before chooseFunction(), whose argument is read from the buffer. The result can be
    // ignored, as a failure has been reported by then. The host serves only this call and is not
    // kept.
    loadPropertiesEditor(state_, host, kLoadPlace);
    // Can change the buffer before the user does anything, because filling the lists writes the
    // matched or first entries back into it.
    chooseFunction(functionOfCode(field(field::TaskFunction)));
}

const std::vector<TaskFunction>& TaskPropertiesPresenter::functionOrder() {
    return kFunctionOrder;
}

std::string_view TaskPropertiesPresenter::functionCaption(TaskFunction function) {
    switch (function) {
        case TaskFunction::ExitRestart:
            return "Exit / Restart ";
        case TaskFunction::SendKeystrokes:
            return "Send Keystrokes";
        case TaskFunction::ControlPanel:
            return "Run Control Panel";
    }
    return {};
}

// The inverse of functionOfCode(). The codes are stored in the record, and taskSummary() in
// RecordSummary.cpp tests two of them as well, so a change has to be made in all three places.
std::string_view TaskPropertiesPresenter::functionCode(TaskFunction function) {
    switch (function) {
        case TaskFunction::ExitRestart:
            return "ExitWin";
        case TaskFunction::SendKeystrokes:
            return "SendKey";
        case TaskFunction::ControlPanel:
            return "RunCPLA";
    }
    return {};
}

std::string_view TaskPropertiesPresenter::functionHelp(TaskFunction function) {
    switch (function) {
        case TaskFunction::ExitRestart:
            return "Allows you to quit Windows, restart windows, or reboot your machine.";
        case TaskFunction::SendKeystrokes:
            return "Send keystrokes to any open program window.";
        case TaskFunction::ControlPanel:
            return "Allows you to launch control panel applets";
    }
    return {};
}

std::string_view TaskPropertiesPresenter::windowHelp() {
    return "Enter the window title of the program you wish to send keystrokes to.  Program must "
           "be running at the time this task is run.  Double click to select from a list of "
           "currently active program windows.";
}

std::string_view TaskPropertiesPresenter::tabHoverHelp() {
    return "Tab to open the selected Control Panel applet to.  Many systems will have different "
           "options, so actual tab names are not shown here.  Some applets may not support "
           "opening to anything but the default tab. In this case, use keystrokes to change the "
           "tab.";
}

std::string_view TaskPropertiesPresenter::tabFocusHelp() {
    return "Tab to open the selected Control Panel applet to.  Many systems will have different "
           "options, so actual tab names are not shown here.  NOTE: If the selected tab does not "
           "exist, the applet will not be opened";
}

std::string_view TaskPropertiesPresenter::appletKeystrokesHelp() {
    return "Keystrokes to send to the Control Panel applet selected above";
}

std::string_view TaskPropertiesPresenter::appletKeystrokeBoxHelp() {
    return "Keystrokes to send to the Control Panel applet selected above. Double click for an "
           "enlarged keystroke editing window.";
}

// Returns a reference into the edit buffer and not a copy, so assigning to it is the whole update.
// The number is passed on unchecked and must be a valid field index.
std::string& TaskPropertiesPresenter::field(int number) {
    return state_.editBuffer[static_cast<std::size_t>(number)];
}

const std::string& TaskPropertiesPresenter::field(int number) const {
    return state_.editBuffer[static_cast<std::size_t>(number)];
}

const std::string& TaskPropertiesPresenter::description() const {
    return field(field::Description);
}
const std::string& TaskPropertiesPresenter::keystrokes() const {
    return field(field::Keystrokes);
}
const std::string& TaskPropertiesPresenter::targetWindow() const {
    return field(field::TargetWindow);
}
// Only an exact "T" counts as checked; "t" or an empty field reads as unchecked.
bool TaskPropertiesPresenter::askFirst() const {
    return field(field::AskFirst) == "T";
}

std::string_view TaskPropertiesPresenter::modeCaption() const {
    switch (function_) {
        case TaskFunction::ExitRestart:
            return "Exit Mode";
        case TaskFunction::ControlPanel:
            return "CP Applet";
        case TaskFunction::SendKeystrokes:
            break;
    }
    return {};
}

// Empty for SendKeystrokes, which makes modeChosen() ignore any position there.
const std::vector<std::string_view>& TaskPropertiesPresenter::modeEntries() const {
    switch (function_) {
        case TaskFunction::ExitRestart:
            return kExitModes;
        case TaskFunction::ControlPanel:
            return kApplets;
        case TaskFunction::SendKeystrokes:
            break;
    }
    return kNoEntries;
}

std::string_view TaskPropertiesPresenter::argumentCaption() const {
    switch (function_) {
        case TaskFunction::SendKeystrokes:
            return "Delay                   Seconds";
        case TaskFunction::ControlPanel:
            return "Tab #";
        case TaskFunction::ExitRestart:
            break;
    }
    return {};
}

// Empty for ExitRestart, so argumentChosen() leaves KeyDelay alone for that function.
const std::vector<std::string_view>& TaskPropertiesPresenter::argumentEntries() const {
    switch (function_) {
        case TaskFunction::SendKeystrokes:
            return kDelays;
        case TaskFunction::ControlPanel:
            return kTabs;
        case TaskFunction::ExitRestart:
            break;
    }
    return kNoEntries;
}

void TaskPropertiesPresenter::descriptionChanged(std::string_view text) {
    field(field::Description) = text;
}

void TaskPropertiesPresenter::keystrokesChanged(std::string_view text) {
    field(field::Keystrokes) = text;
}

void TaskPropertiesPresenter::targetWindowChanged(std::string_view text) {
    field(field::TargetWindow) = text;
}

void TaskPropertiesPresenter::askFirstChanged(bool checked) {
    field(field::AskFirst) = checked ? "T" : "F";
}

void TaskPropertiesPresenter::chooseFunction(TaskFunction function) {
    // Set before fillLists(), because the list entries and the choice handlers depend on it.
    function_ = function;
    field(field::TaskFunction) = functionCode(function);
    fillLists();
}

// Selects the entries that fit the fields and stores them through modeChosen() and
// argumentChosen(). Going from Exit / Restart with "Reboot Windows" to Run Control Panel finds no
// such applet and stores "Control Panel"; going back stores "Log Off Windows". A list the function
// does not use stays at -1, no selection, and its field keeps its text.
void TaskPropertiesPresenter::fillLists() {
    modeSelection_ = -1;
    argumentSelection_ = -1;
    switch (function_) {
        case TaskFunction::ExitRestart:
            modeChosen(positionOf(kExitModes, field(field::TaskArgument)));
            break;
        case TaskFunction::SendKeystrokes:
            argumentChosen(positionOf(kDelays, field(field::KeyDelay)));
            break;
        case TaskFunction::ControlPanel:
            modeChosen(positionOf(kApplets, field(field::TaskArgument)));
            // Uses tabPosition() and not positionOf(), since the field may hold the number in
            // another form, such as "05" for the tab "5".
            argumentChosen(tabPosition(field(field::KeyDelay)));
            break;
    }
}

void TaskPropertiesPresenter::modeChosen(int position) {
    const auto& entries = modeEntries();
    // Also stops the -1 of an empty selection, which leaves the selection and the field as they
    // were.
    if (position < 0 || position >= static_cast<int>(entries.size())) return;
    modeSelection_ = position;
    field(field::TaskArgument) = entries[static_cast<std::size_t>(position)];
}

void TaskPropertiesPresenter::argumentChosen(int position) {
    const auto& entries = argumentEntries();
    if (position < 0 || position >= static_cast<int>(entries.size())) return;
    argumentSelection_ = position;
    // Delay and tab share this field, so a delay of "30" becomes "Default" on a switch to Control
    // Panel and "01" on the way back.
    field(field::KeyDelay) = entries[static_cast<std::size_t>(position)];
}

void TaskPropertiesPresenter::openWindowList() {
    windows_.openWindowList(WindowListTarget::SendKeystrokes);
}

void TaskPropertiesPresenter::openKeystrokeEditor() {
    windows_.openKeystrokeEditor();
}

void TaskPropertiesPresenter::openKeystrokeReference() {
    windows_.openKeystrokeReference();
}

std::string TaskPropertiesPresenter::codeText(std::string_view code) const {
    return fieldHelpText(kCaption, code);
}

std::string TaskPropertiesPresenter::functionListText() const {
    return function_ == TaskFunction::ExitRestart ? "Exit Method" : "Control Panel Applet to open";
}

// Tells three results apart: a text to show, an empty text for the background, which showHelp()
// still passes on, and nullopt, on which it does nothing.
std::optional<std::string> TaskPropertiesPresenter::hoverText(TaskControl control) const {
    // The argument and keystroke controls serve two functions, so their help follows the chosen
    // one.
    const bool sendKeys = function_ == TaskFunction::SendKeystrokes;
    switch (control) {
        case TaskControl::DescriptionCaption:
        case TaskControl::Description:
            return codeText("T1");
        case TaskControl::AskFirst:
            return codeText("C1");
        case TaskControl::ExitRestartOption:
            return std::string(kFunctionHelpPrefix) +
                   std::string(functionHelp(TaskFunction::ExitRestart));
        case TaskControl::ControlPanelOption:
            return std::string(kFunctionHelpPrefix) +
                   std::string(functionHelp(TaskFunction::ControlPanel));
        case TaskControl::SendKeystrokesOption:
            return std::string(kFunctionHelpPrefix) +
                   std::string(functionHelp(TaskFunction::SendKeystrokes));
        case TaskControl::ModeCaption:
            return functionListText();
        case TaskControl::WindowCaption:
        case TaskControl::WindowBox:
            return std::string(windowHelp());
        case TaskControl::ArgumentCaption:
            return sendKeys ? codeText("L5") : std::string(tabHoverHelp());
        case TaskControl::KeystrokesCaption:
            return sendKeys ? codeText("T5") : std::string(appletKeystrokesHelp());
        case TaskControl::Keystrokes:
            return sendKeys ? codeText("T4") : std::string(appletKeystrokeBoxHelp());
        case TaskControl::Ok:
            return codeText("OK");
        case TaskControl::Cancel:
            return codeText("EX");
        case TaskControl::Background:
            return std::string();
        case TaskControl::ModeList:
        case TaskControl::ArgumentList:
            break;
    }
    return std::nullopt;
}

// Takes the text from hoverText() where hovering and focus say the same, and words the two lists
// itself. The window box has no text on focus and falls to the default.
std::optional<std::string> TaskPropertiesPresenter::focusText(TaskControl control) const {
    switch (control) {
        case TaskControl::ModeList:
            return functionListText();
        case TaskControl::ArgumentList:
            return function_ == TaskFunction::SendKeystrokes ? codeText("L5")
                                                             : std::string(tabFocusHelp());
        case TaskControl::Description:
        case TaskControl::AskFirst:
        case TaskControl::ExitRestartOption:
        case TaskControl::ControlPanelOption:
        case TaskControl::SendKeystrokesOption:
        case TaskControl::Keystrokes:
        case TaskControl::Ok:
        case TaskControl::Cancel:
            return hoverText(control);
        default:
            break;
    }
    return std::nullopt;
}

void TaskPropertiesPresenter::showHelp(const std::optional<std::string>& text) {
    if (text) windows_.showHelp(*text);
}

void TaskPropertiesPresenter::mouseOver(TaskControl control) {
    showHelp(hoverText(control));
}

void TaskPropertiesPresenter::focusGained(TaskControl control) {
    showHelp(focusText(control));
    // Focus on Ok or Cancel keeps the current mark; clearing it is left to focusLost().
    if (const std::optional<TaskControl> caption = captionMarkedBy(control)) marked_ = caption;
}

void TaskPropertiesPresenter::focusLost(TaskControl control) {
    // Compares before clearing, because focusGained() of the next control may have run first. If
    // AskFirst is marked by then, a late focusLost() from Description finds a different caption
    // and leaves the mark.
    if (marked_ && marked_ == captionMarkedBy(control)) marked_.reset();
}

// Checks nothing itself: the record receives the buffer as the handlers left it, including the
// entries stored when the lists were filled.
void TaskPropertiesPresenter::ok() {
    writeBackEditBuffer(state_, EditorFields::All);
}

}  // namespace zelvaret
