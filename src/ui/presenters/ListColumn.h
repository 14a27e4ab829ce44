#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zelvaret {

// The five columns of the main list. The number of a column is the index of
// its header button and the value stored in the settings key "EventSort"
// when the list is sorted by it.
enum class ListColumn : int { Description = 0, Enable = 1, Type = 2, Number = 3, When = 4 };
inline constexpr int kListColumnCount = 5;

struct ListColumnInfo {
    ListColumn column;
    std::string_view caption;   // the header button's caption
    std::string_view helpWord;  // ends the header's help texts
    std::string_view listHelp;  // the help line while the column is pointed at or focused
    int widthTwips;
};

// The columns as they stand from left to right: "#", "Description", "When",
// "Type", "Enable".
const std::array<ListColumnInfo, kListColumnCount>& listColumnsLeftToRight();
const ListColumnInfo& listColumnInfo(ListColumn column);

// True when n (as read from "EventSort") is the number of a column.
bool isListColumnNumber(int number);

// The right mouse button opens the record pop-up on these columns only.
bool opensRecordPopup(ListColumn column);

// The help line while the mouse is over a header button, and while the
// header has the keyboard focus.
std::string headerHoverHelp(ListColumn column);
std::string headerFocusHelp(ListColumn column);

}  // namespace zelvaret
