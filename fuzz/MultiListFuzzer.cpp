// The list text of a Multi record. A list text read and formatted again
// reads the same; rows formatted read back as themselves; a text without the
// "<ML>" mark is no list.

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "engine/MultiList.h"

using namespace zelvaret;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::inputText(data, size);
    const std::optional<std::vector<int>> rows = parseMultiList(text);
    FUZZ_CHECK(rows.has_value() == text.starts_with(kMultiListPrefix));
    if (rows) FUZZ_CHECK(parseMultiList(formatMultiList(*rows)) == rows);

    // The same bytes taken as row numbers, four to a row.
    std::vector<int> numbers(size / sizeof(int));
    if (!numbers.empty()) std::memcpy(numbers.data(), data, numbers.size() * sizeof(int));
    FUZZ_CHECK(parseMultiList(formatMultiList(numbers)) == numbers);
    return 0;
}
