/*
 * Converts between row numbers and a text made of a prefix followed by the numbers, each closed by
 * a separator, the last included.
 */
#include "engine/MultiList.h"

#include <string>

#include "core/NumberText.h"

namespace zelvaret {

std::optional<std::vector<int>> parseMultiList(std::string_view text) {
    if (!text.starts_with(kMultiListPrefix)) return std::nullopt;
    std::vector<int> rows;
    std::string_view rest = text.substr(kMultiListPrefix.size());
    for (;;) {
        std::size_t end = rest.find(kMultiListSeparator);
        // Text after the last separator is dropped, so a final number without one is not read.
        if (end == std::string_view::npos) break;
        std::string_view piece = rest.substr(0, end);
        if (!piece.empty()) rows.push_back(leadingInteger(piece));
        rest = rest.substr(end + kMultiListSeparator.size());
    }
    return rows;
}

std::string formatMultiList(const std::vector<int>& rows) {
    std::string text(kMultiListPrefix);
    for (int row : rows) {
        text += std::to_string(row);
        text += kMultiListSeparator;
    }
    return text;
}

}  // namespace zelvaret
