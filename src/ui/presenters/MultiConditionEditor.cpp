/*
 * Edits one of the two conditions of a Multi record directly in the edit buffer. A table chosen by
 * the editor's side names the buffer fields, the switch words and the kinds, so the same methods
 * serve both conditions. load takes the switch and the code from the buffer; choose then turns a
 * code into a kind and fills the operand row for it. User changes go back through the same table,
 * with amounts held to the range of their kind.
 */
#include "ui/presenters/MultiConditionEditor.h"

#include <algorithm>
#include <iterator>

#include "core/NumberText.h"
#include "engine/MultiCondition.h"

namespace zelvaret {

namespace {

// The entry names of every condition kind, in kind order.
constexpr std::string_view kKindNames[] = {
    "Event Error", "Window Exists", "File Exists", "File Contains",
    "Phys Memory", "Virt Memory",   "Disk Space",
};

// Indexed by ConditionKind, not by code, so the order must follow the enum and a new kind needs an
// entry here.
constexpr std::string_view kCaptions[] = {
    "",
    "Window Title",
    "File Name",
    "File",
    "Phys Memory (MB)",
    "Virt Memory (MB)",
    "Disk Free (Meg)",
};

// Upper limit for both memory kinds; the lower limit of an amount is 1 throughout.
constexpr int kMemoryMaximum = 256;
constexpr int kDiskMaximum = 10000;

bool isAmount(ConditionKind kind) {
    return kind == ConditionKind::PhysicalMemory || kind == ConditionKind::VirtualMemory ||
           kind == ConditionKind::DiskSpace;
}

bool isFile(ConditionKind kind) {
    return kind == ConditionKind::File || kind == ConditionKind::fileContains;
}

}  // namespace

// Where a condition keeps its values in the record.
struct MultiConditionEditor::Fields {
    // Holds onWord or offWord; load takes any text other than onWord as off.
    int switchField;
    std::string_view onWord;
    std::string_view offWord;
    // Holds the code as decimal text, counted from firstKind. Code 2 is fileContains for RunIf (1
    // + 2 = 3) but File for CancelIf (0 + 2 = 2).
    int codeField;
    int firstKind;  // the kind of code 0
    int kindCount;
    int window;
    // Only the name: its directory is kept apart in dir, and the two are looked up together.
    int file;
    int dir;
    int text;
    // Shared by the three amount kinds, so switching between them carries the number over.
    int amount;
    // The index into kBoundChoices as text: "0" for at least, "1" for at most.
    int bound;
    WindowListTarget windowList;
};

namespace {

constexpr int kRunIfFirstKind = static_cast<int>(ConditionKind::Window);
constexpr int kCancelIfFirstKind = static_cast<int>(ConditionKind::EventError);
// Each side's list runs to the end of the names, so its count is this less its first kind: 7 - 1 =
// 6 for RunIf and 7 - 0 = 7 for CancelIf.
constexpr int kKindCount = static_cast<int>(std::size(kKindNames));

}  // namespace

// The field names say little about what a condition keeps in them: the search text, for one, goes
// into ProgramDir or ProgramFile. The two tables name no field in common, which keeps one
// condition from overwriting the other. Both are static, so the returned reference stays valid.
const MultiConditionEditor::Fields& MultiConditionEditor::fields() const {
    static constexpr Fields kRunIf{.switchField = field::PlayWave,
                                   .onWord = "T",
                                   .offWord = "F",
                                   .codeField = field::Style,
                                   .firstKind = kRunIfFirstKind,
                                   .kindCount = kKindCount - kRunIfFirstKind,
                                   .window = field::CloseWindowTitle,
                                   .file = field::ReloadFile,
                                   .dir = field::ReloadDir,
                                   .text = field::ProgramDir,
                                   .amount = field::KeyDelay,
                                   .bound = field::AlarmText,
                                   .windowList = WindowListTarget::CloseFirst};
    static constexpr Fields kCancelIf{.switchField = field::TaskFunction,
                                      .onWord = "ExitWin",
                                      .offWord = "SendKey",
                                      .codeField = field::TaskArgument,
                                      .firstKind = kCancelIfFirstKind,
                                      .kindCount = kKindCount - kCancelIfFirstKind,
                                      .window = field::TargetWindow,
                                      .file = field::WaveFile,
                                      .dir = field::WaveDir,
                                      .text = field::ProgramFile,
                                      .amount = field::ReloadDelay,
                                      .bound = field::ExitKeystrokes,
                                      .windowList = WindowListTarget::SendKeystrokes};
    return side_ == ConditionSide::RunIf ? kRunIf : kCancelIf;
}

MultiConditionEditor::MultiConditionEditor(ConditionSide side, AppState& state, Host& host,
                                           EditorWindows& windows)
    : side_(side), state_(state), host_(host), windows_(windows) {}

// Returns a reference, so assigning to the result changes the edit buffer itself. The index is not
// checked here and must be a valid field number.
std::string& MultiConditionEditor::at(int field) {
    return state_.editBuffer[static_cast<std::size_t>(field)];
}

void MultiConditionEditor::load() {
    setEnabled(at(fields().switchField) == fields().onWord);
    const int stored = leadingInteger(at(fields().codeField));
    // The fallback to 0 is needed because choose ignores a code outside the list and would leave
    // the field and the row as they were.
    choose(stored >= 0 && stored < fields().kindCount ? stored : 0);
}

std::span<const std::string_view> MultiConditionEditor::choices() const {
    // Dropping the kinds before firstKind makes a position in the span equal to the code.
    return std::span<const std::string_view>(kKindNames)
        .subspan(static_cast<std::size_t>(fields().firstKind));
}

void MultiConditionEditor::setEnabled(bool enabled) {
    enabled_ = enabled;
    at(fields().switchField) = enabled ? fields().onWord : fields().offWord;
}

ConditionKind MultiConditionEditor::kind() const {
    return static_cast<ConditionKind>(code_ + fields().firstKind);
}

ConditionLayout MultiConditionEditor::layout() const {
    switch (kind()) {
        case ConditionKind::EventError:
            return ConditionLayout::Hidden;
        case ConditionKind::Window:
        case ConditionKind::File:
            return ConditionLayout::Title;
        case ConditionKind::fileContains:
            return ConditionLayout::FileAndText;
        // A kind added to the enum without a case of its own would be laid out as an amount.
        default:
            return ConditionLayout::Amount;
    }
}

AmountRange MultiConditionEditor::amountRange() const {
    if (kind() == ConditionKind::DiskSpace) return {1, kDiskMaximum, 10, 100};
    return {1, kMemoryMaximum, 1, 10};
}

void MultiConditionEditor::choose(int code) {
    if (code < 0 || code >= fields().kindCount) return;
    // Set before the steps below, because kind() is computed from code_ and both the caption and
    // showOperand depend on it.
    code_ = code;
    at(fields().codeField) = std::to_string(code);
    caption_ = kCaptions[static_cast<std::size_t>(kind())];
    showOperand();
}

// Refills the row from the buffer for the current kind. A window title stays in its own field
// while another kind is shown, so it returns when Window is chosen again.
void MultiConditionEditor::showOperand() {
    const ConditionKind current = kind();
    if (current == ConditionKind::Window) {
        operandText_ = at(fields().window);
    } else if (isFile(current)) {
        // A file that is not there now is not shown (its name stays stored).
        const std::string& name = at(fields().file);
        operandText_ = fileListed(at(fields().dir), name) ? name : std::string();
    } else if (isAmount(current)) {
        showAmount();
    } else {
        operandText_.clear();
    }
    if (current == ConditionKind::fileContains) {
        // Fields 1 and 2 are an Event's program: a record that was one shows
        // no search text until one is typed.
        const std::string& text = at(fields().text);
        // Both program fields are tested whichever side asks, since the search texts are kept in
        // these two: ProgramDir for RunIf, ProgramFile for CancelIf. Only the shown text is
        // emptied; the field keeps its content until searchTextChanged.
        const bool program = fileListed(at(field::ProgramDir), at(field::ProgramFile));
        searchText_ = program ? std::string() : text;
    }
}

void MultiConditionEditor::showAmount() {
    operandText_ = at(fields().amount);
    // A leading number of exactly 1 means at most. Anything else counts as 0 and is written back,
    // so the field ends up as "0" or "1".
    boundIndex_ = leadingNumber(at(fields().bound)) == 1.0 ? 1 : 0;
    at(fields().bound) = std::to_string(boundIndex_);
    // Only the arrows' value is clamped here; the box shows the stored text as it is.
    amountValue_ = std::clamp(leadingInteger(operandText_), 1, amountRange().maximum);
}

void MultiConditionEditor::operandChanged(std::string_view text) {
    operandText_ = text;
    const ConditionKind current = kind();
    if (current == ConditionKind::Window) {
        at(fields().window) = text;
    } else if (isFile(current)) {
        // Typing replaces just the name; the stored directory stays and goes with the new name.
        at(fields().file) = text;
    } else if (isAmount(current)) {
        writeAmount(text);
    }
}

void MultiConditionEditor::writeAmount(std::string_view text) {
    const int maximum = amountRange().maximum;
    const double value = leadingNumber(text);
    std::string& amount = at(fields().amount);
    // The limit is maximum + 1 so that a fraction just above the maximum is stored as typed: with
    // 256, "256.5" passes here, while "257" goes to the next branch and becomes "256".
    if (value > 0 && value < maximum + 1) {
        amount = text;
    } else if (value > maximum) {
        amount = std::to_string(maximum);
        operandText_ = amount;
    } else {
        // The box is left alone, so a user who empties it to type a new number does not find a 1
        // put into it.
        amount = "1";
    }
    // An accepted amount can lie below 1 (0.5) or just above the maximum (256.5); the clamp keeps
    // the arrows' value in range all the same.
    amountValue_ = std::clamp(leadingInteger(amount), 1, maximum);
}

void MultiConditionEditor::boundChosen(int index) {
    if (index != 0 && index != 1) return;
    boundIndex_ = index;
    at(fields().bound) = std::to_string(index);
}

void MultiConditionEditor::amountMoved(int value) {
    const AmountRange range = amountRange();
    // Unlike typed text, an arrow value is clamped at both ends first, and then the field and the
    // box get the same number: for disk space 10050 becomes 10000.
    amountValue_ = std::clamp(value, range.minimum, range.maximum);
    at(fields().amount) = std::to_string(amountValue_);
    operandText_ = at(fields().amount);
}

void MultiConditionEditor::searchTextChanged(std::string_view text) {
    searchText_ = text;
    at(fields().text) = text;
}

void MultiConditionEditor::operandDoubleClicked() {
    const ConditionKind current = kind();
    if (current == ConditionKind::Window) {
        windows_.openWindowList(fields().windowList);
        // Read back after the call, so the box shows what the field holds by then.
        operandText_ = at(fields().window);
        return;
    }
    if (!isFile(current)) return;
    FilePickRequest request;
    request.mode = FilePickRequest::Mode::ConditionFile;
    request.startDir = at(fields().dir);
    request.startName = at(fields().file);
    request.tracksDir = false;
    const std::optional<PickedFile> picked = host_.pickFile(request);
    // Without a pick, directory and name both stay. A pick replaces them as a pair, because
    // showOperand looks the name up in that directory.
    if (!picked) return;
    at(fields().dir) = picked->dir;
    at(fields().file) = picked->name;
    operandText_ = picked->name;
}

std::string MultiConditionEditor::choiceHelp() const {
    const std::string name(choices()[static_cast<std::size_t>(code_)]);
    const bool contains = kind() == ConditionKind::fileContains;
    if (side_ == ConditionSide::RunIf)
        return "Only run this event list if " + name + (contains ? " text " : "") +
               " as specified below.";
    // Only CancelIf can get here with this kind: RunIf has returned above, and its list starts at
    // Window. An event error has no operand, so the sentence cannot point to values below.
    if (kind() == ConditionKind::EventError)
        return "Cancel running this event list if any event error occurs.";
    return "Cancel running this event list if " + name + (contains ? " text" : "") +
           " as specified below.";
}

std::optional<std::string> MultiConditionEditor::operandHelp() const {
    // Index 1 is "At Most", so the amount is then a maximum: for disk space the line reads "Enter
    // disk space maximum (in Megabytes)".
    const std::string bound = boundIndex_ == 1 ? "maximum" : "minimum";
    switch (kind()) {
        case ConditionKind::EventError:
            return std::nullopt;
        case ConditionKind::Window:
            return "Double-click to select Window Title from current running programs.";
        case ConditionKind::File:
            return "Double-click to select program";
        case ConditionKind::fileContains:
            return "Double-click to select file";
        case ConditionKind::PhysicalMemory:
            return "Enter PHYSICAL memory amount " + bound + " (in Megabytes)";
        case ConditionKind::VirtualMemory:
            return "Enter VIRTUAL memory amount " + bound + " (in Megabytes)";
        case ConditionKind::DiskSpace:
            return "Enter disk space " + bound + " (in Megabytes)";
    }
    return std::nullopt;
}

}  // namespace zelvaret
