#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

// The list text of a Multi record: "<ML>", then each item's row number
// followed by the separator "¤" (U+00A4, UTF-8 inside the program).
inline constexpr std::string_view kMultiListPrefix = "<ML>";
inline constexpr std::string_view kMultiListSeparator = "\xC2\xA4";

// The rows of a list text; nullopt when the text does not begin with "<ML>".
// Empty pieces give no item, and whatever follows the last separator is
// ignored.
std::optional<std::vector<int>> parseMultiList(std::string_view text);

// The list text of the rows: "<ML>", then each row and the separator.
std::string formatMultiList(const std::vector<int>& rows);

}  // namespace zelvaret
