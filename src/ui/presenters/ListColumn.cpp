/*
 * Describes the main list's columns in one constant table, from which captions, widths and help
 * texts are taken.
 */
#include "ui/presenters/ListColumn.h"

namespace zelvaret {

namespace {

constexpr std::string_view kRecordListHelp =
    "List of scheduled events.  Double click list item to modify the selected event.  "
    "Right-Click for more options.";

// The order is that on screen, not that of the enum: Description has number 0 but stands at index
// 1. Look a column up with listColumnInfo instead of indexing by its number.
constexpr std::array<ListColumnInfo, kListColumnCount> kColumns{{
    {ListColumn::Number, "#", "Number", kRecordListHelp, 375},
    {ListColumn::Description, "Description", "Title", kRecordListHelp, 2340},
    {ListColumn::When, "When", "Scheduled time",
     "Time this event will be run.  Double click to setup time.", 1965},
    {ListColumn::Type, "Type", "Type", "Double click to select \"Event\", \"Alarm\" or \"Task\".",
     705},
    {ListColumn::Enable, "Enable", "On / Off Status",
     "Double click to Enable/Disable individual events.", 660},
}};

}  // namespace

const std::array<ListColumnInfo, kListColumnCount>& listColumnsLeftToRight() {
    return kColumns;
}

const ListColumnInfo& listColumnInfo(ListColumn column) {
    for (const ListColumnInfo& info : kColumns)
        if (info.column == column) return info;
    // A value outside the enum falls back to the "#" column, so the reference returned is valid in
    // every case.
    return kColumns[0];
}

bool isListColumnNumber(int number) {
    // Accepts 0 to 4; check a stored number here before casting it to ListColumn.
    return number >= 0 && number < kListColumnCount;
}

bool opensRecordPopup(ListColumn column) {
    return column == ListColumn::Description || column == ListColumn::Number;
}

std::string headerHoverHelp(ListColumn column) {
    return "Click here to sort list by " + std::string(listColumnInfo(column).helpWord);
}

std::string headerFocusHelp(ListColumn column) {
    return "Press here to sort list by " + std::string(listColumnInfo(column).helpWord);
}

}  // namespace zelvaret
