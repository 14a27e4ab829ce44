// The settings reader and writer. Input: the file's bytes, then a section, a
// key and a value, cut at NUL bytes. The file written back reads as it was
// read; a value set reads back as it was set (without its line breaks), both
// at once and after the file is written and read again; a write leaves the
// other keys as they were.

#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "core/DataFileFormat.h"
#include "core/IniFile.h"
#include "core/TextCodec.h"

using namespace zelvaret;

namespace {

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names the file format can hold: a section name without "]", a key that is
// not empty, holds no "=" and does not start like a comment or a section.
bool usableSection(std::string_view section) {
    return !hasLineBreak(section) && section.find(']') == std::string_view::npos;
}
bool usableKey(std::string_view key) {
    std::string_view trimmed = key;
    while (!trimmed.empty() && std::string_view(" \t\v\f\x1A").find(trimmed.front()) !=
                                   std::string_view::npos)
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::string_view(" \t\v\f\x1A").find(trimmed.back()) !=
                                   std::string_view::npos)
        trimmed.remove_suffix(1);
    return !trimmed.empty() && !hasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::inputParts(data, size, 4);
    IniFile file = IniFile::fromBytes(parts[0]);
    const std::string bytes = file.toBytes();
    FUZZ_CHECK(isValidUtf8(bytes));
    FUZZ_CHECK(IniFile::fromBytes(bytes).toBytes() == bytes);

    const std::string_view section = parts[1];
    const std::string_view key = parts[2];
    const std::string_view value = parts[3];
    if (!usableSection(section) || !usableKey(key) || !isValidUtf8(section) ||
        !isValidUtf8(key) || !isValidUtf8(value))
        return 0;
    // A key of another section that must keep its value.
    const std::string otherSection = std::string(section) + "x";
    const std::optional<std::string> otherBefore = file.value(otherSection, key);

    file.setValue(section, key, value);
    const std::string expected = storedValue(value);
    FUZZ_CHECK(file.value(section, key) == expected);
    FUZZ_CHECK(file.value(otherSection, key) == otherBefore);
    const IniFile reread = IniFile::fromBytes(file.toBytes());
    FUZZ_CHECK(reread.value(section, key) == expected);
    FUZZ_CHECK(reread.value(otherSection, key) == otherBefore);
    FUZZ_CHECK(reread.toBytes() == file.toBytes());
    return 0;
}
