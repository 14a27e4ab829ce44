#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvaret {

// A settings (INI) file with the semantics of the Windows private profile
// functions, kept line by line so that a write changes only the lines it must.
//
// - A section starts at a line "[name]"; the name runs to the last "]" of the
//   line and is trimmed. Lines before the first section belong to no section.
// - A key line is "key=value"; spaces and tabs around the key, the "=" and the
//   value are ignored. A line without "=", a line whose key is empty and a line
//   starting with ";" are not keys; they are kept as they are.
// - Section and key names match without regard to ASCII case. Where a section
//   or a key appears twice, the first one counts, for reading and writing.
// - A value enclosed in a pair of double or of single quotes is read without
//   them (as Windows reads it).
// - Writing a key rewrites its line in place; a key that is not there is added
//   after the last non-blank line of its section; a missing section is added at
//   the end of the file. Every other line keeps its bytes and its line end; new
//   lines take the line end the file already uses (CR LF in a new file).
// - A UTF-8 byte order mark is kept. A line in Windows-1252 (one that is not
//   valid UTF-8) is read as such and written back in UTF-8 (its text
//   unchanged); the other lines of the file are read as UTF-8.
class IniFile {
  public:
    static IniFile fromBytes(std::string_view bytes);
    std::string toBytes() const;

    // The value of key in section, or nullopt when the key is not there.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Sets key in section to value. CR and LF are removed from the value; a value
    // that would not read back as written (spaces at either end, or enclosed in
    // quotes) is written inside double quotes, which the reader removes.
    void setValue(std::string_view section, std::string_view key, std::string_view value);

  private:
    struct Line {
        std::string text;
        std::string ending;
    };

    // Where a section's lines are: [header, end), end being the next header.
    struct SectionSpan {
        std::size_t header;
        std::size_t end;
    };

    std::optional<SectionSpan> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const SectionSpan& span, std::string_view key) const;
    std::string newLineEnding() const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    bool bom_ = false;
};

// GetPrivateProfileString as the settings reader uses it: the value of the key,
// or defaultValue when it is missing, cut to its first 127 characters.
inline constexpr std::size_t kProfileValueMaxCharacters = 127;
std::string profileString(const IniFile& file, std::string_view section, std::string_view key,
                          std::string_view defaultValue);

}  // namespace zelvaret
