/*
 * Reads and edits a settings file as a list of raw lines, so that a line nobody edits goes back
 * out with its own text. fromBytes splits the decoded text; value() and setValue() then find the
 * section's span first and the key inside it, parsing the lines afresh on each call, since no
 * index is kept. setValue quotes text that trimming or quote removal would alter, and toBytes
 * joins the lines again.
 */
#include "core/IniFile.h"

#include "core/DataFileFormat.h"
#include "core/TextCodec.h"
#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// The characters the profile functions treat as spaces (^Z is an old DOS end
// of file mark).
constexpr std::string_view kProfileSpaces = " \t\v\f\x1A\r\n";

bool isProfileSpace(char ch) {
    return kProfileSpaces.find(ch) != std::string_view::npos;
}

std::string_view trim(std::string_view text) {
    return trimmed(text, kProfileSpaces);
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // The last bracket counts, so "[a]b] x" names the section "a]b", and what follows that bracket
    // is ignored.
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> keyLine(std::string_view line) {
    line = trim(line);
    // A header is ruled out before the "=" is looked for: "[a=b]" opens a section, while "[a=b"
    // without its closing bracket is a key line with the key "[a".
    if (line.empty() || line.front() == ';' || sectionName(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = trim(line.substr(0, equals));
    if (key.empty()) return std::nullopt;
    return KeyLine{key, trim(line.substr(equals + 1))};
}

std::string_view withoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Text that already stands in quotes needs a second pair: 'x' with its quotes is written as "'x'",
// and the reader takes off just the outer pair.
std::string writtenForm(std::string_view value) {
    std::string stored = storedValue(value);
    const bool needsQuotes =
        !stored.empty() && (isProfileSpace(stored.front()) || isProfileSpace(stored.back()) ||
                            withoutQuotes(stored).size() != stored.size());
    return needsQuotes ? "\"" + stored + "\"" : stored;
}

}  // namespace

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile file;
    const DecodedText decoded = decodeFileText(bytes);
    file.bom_ = decoded.hadBom;
    LineReader reader(decoded.text);
    std::string_view line;
    std::string_view ending;
    while (reader.next(line, ending))
        file.lines_.push_back({std::string(line), std::string(ending)});
    return file;
}

std::string IniFile::toBytes() const {
    // A first line that begins with U+FEFF gets a byte order mark before it,
    // or the reader would drop its character as one.
    const bool bom = bom_ || (!lines_.empty() && readsAsByteOrderMark(lines_.front().text));
    std::string bytes = bom ? std::string(kUtf8Bom) : std::string();
    for (const auto& line : lines_) {
        bytes += line.text;
        bytes += line.ending;
    }
    return bytes;
}

std::optional<IniFile::SectionSpan> IniFile::findSection(std::string_view section) const {
    const std::string_view wanted = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i].text);
        if (!name || !equalsIgnoreCase(*name, wanted)) continue;
        // The span stops before the next header of whatever name, so a later section with the same
        // name is not searched.
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end].text)) ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const SectionSpan& span, std::string_view key) const {
    const std::string_view wanted = trim(key);
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        const auto parsed = keyLine(lines_[i].text);
        if (parsed && equalsIgnoreCase(parsed->key, wanted)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto span = findSection(section);
    if (!span) return std::nullopt;
    const auto index = findKey(*span, key);
    if (!index) return std::nullopt;
    return std::string(withoutQuotes(keyLine(lines_[*index].text)->value));
}

std::string IniFile::newLineEnding() const {
    for (const auto& line : lines_)
        if (!line.ending.empty()) return line.ending;
    return std::string(kLineEnd);
}

void IniFile::insertLine(std::size_t at, std::string text) {
    const std::string ending = newLineEnding();
    // A last line without a line end must get one first, or the new text would run on in the same
    // line.
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending});
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string written = writtenForm(value);
    auto span = findSection(section);
    if (!span) {
        std::size_t at = lines_.size();
        // A file whose last line has text gets a blank line before the new header: with 3 lines,
        // the blank goes in at 3, the header at 4, and the span is [4, 5).
        if (at > 0 && !trim(lines_.back().text).empty()) insertLine(at++, "");
        insertLine(at, "[" + std::string(trim(section)) + "]");
        span = SectionSpan{at, at + 1};
    }
    if (const auto index = findKey(*span, key)) {
        Line& line = lines_[*index];
        const KeyLine parsed = *keyLine(line.text);
        // Compared as the reader would see it, so a line such as Key = "5" keeps its spacing and
        // quotes when 5 is set again.
        if (withoutQuotes(parsed.value) == storedValue(value)) return;  // already so
        line.text = std::string(parsed.key) + "=" + written;
        return;
    }
    // Steps back over blank lines at the section's end, but not past its header: with the header
    // at 0, a key at 1, a blank at 2 and the next header at 3, the new key goes in at 2.
    std::size_t at = span->end;
    while (at > span->header + 1 && trim(lines_[at - 1].text).empty()) --at;
    insertLine(at, std::string(trim(key)) + "=" + written);
}

std::string profileString(const IniFile& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
    const std::optional<std::string> found = file.value(section, key);
    const std::string_view text = found ? std::string_view(*found) : defaultValue;
    // The cut applies to the default as well as to a value found.
    return std::string(firstCharacters(text, kProfileValueMaxCharacters));
}

}  // namespace zelvaret
