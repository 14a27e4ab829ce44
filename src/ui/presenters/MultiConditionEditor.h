#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/AppState.h"
#include "core/Host.h"
#include "ui/presenters/EditorWindows.h"

namespace zelvaret {

// What a condition of a Multi record tests. The "Only run if" codes 0 to 5 are
// Window to DiskSpace; the "Cancel if" codes 0 to 6 are EventError to DiskSpace.
enum class ConditionKind {
    EventError,
    Window,
    File,
    fileContains,
    PhysicalMemory,
    VirtualMemory,
    DiskSpace
};

// How the row under a condition's list is laid out for its kind.
enum class ConditionLayout {
    Hidden,       // no operand: an event error
    Title,        // a caption and a wide box: a window title or a file name
    FileAndText,  // a short caption, the file box, then "Text" and its box
    Amount,       // a caption, "At Least" or "At Most", the amount box and its arrows
};

// The range of an amount's arrows.
struct AmountRange {
    int minimum = 1;
    int maximum = 1;
    int smallStep = 1;
    int largeStep = 1;
};

// Which of the two conditions an editor works on.
enum class ConditionSide { RunIf, CancelIf };

// One condition of the Multi editor over the edit buffer: its switch, the
// chosen condition, and the operand row under it. Every change is written to
// the edit buffer at once, in the form the Multi runner reads.
class MultiConditionEditor {
  public:
    MultiConditionEditor(ConditionSide side, AppState& state, Host& host, EditorWindows& windows);

    // Opening: the switch and the chosen entry from the buffer. Both are
    // written back, so a value outside their sets becomes the switch's "off"
    // word and entry 0.
    void load();

    // The entries of the condition list, in code order.
    std::span<const std::string_view> choices() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    int code() const { return code_; }
    ConditionKind kind() const;
    ConditionLayout layout() const;
    // Choosing an entry writes its code and shows the operand row for it.
    void choose(int code);

    // The operand row.
    const std::string& caption() const { return caption_; }
    const std::string& operandText() const { return operandText_; }
    int boundIndex() const { return boundIndex_; }
    AmountRange amountRange() const;
    int amountValue() const { return amountValue_; }
    const std::string& searchText() const { return searchText_; }

    // The user changed the operand box (typed, pasted or set from outside).
    // An amount is clamped: above the range it becomes the maximum in the box
    // and in the field; zero, negative or no number stores "1".
    void operandChanged(std::string_view text);
    void boundChosen(int index);
    void amountMoved(int value);
    void searchTextChanged(std::string_view text);
    // A double click on the operand box: the Window List for a window title,
    // the file picker for a file; nothing for the other kinds.
    void operandDoubleClicked();

    // The help line of the condition list and of the operand box; nullopt
    // where the box has no text (it is hidden then).
    std::string choiceHelp() const;
    std::optional<std::string> operandHelp() const;

    static constexpr std::string_view kBoundChoices[] = {"At Least", "At Most"};

  private:
    struct Fields;
    const Fields& fields() const;
    std::string& at(int field);
    void showOperand();
    void showAmount();
    void writeAmount(std::string_view text);

    ConditionSide side_;
    AppState& state_;
    Host& host_;
    EditorWindows& windows_;
    bool enabled_ = false;
    int code_ = 0;
    std::string caption_;
    std::string operandText_;
    int boundIndex_ = 0;
    int amountValue_ = 1;
    std::string searchText_;
};

}  // namespace zelvaret
