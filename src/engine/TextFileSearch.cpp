#include "engine/TextFileSearch.h"

#include <fstream>
#include <iterator>
#include <string>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

// Reads a file piece by piece.
class ChunkReader {
  public:
    ChunkReader(const std::filesystem::path& path, std::size_t chunkBytes)
        : file_(path, std::ios::binary), buffer_(chunkBytes == 0 ? 1 : chunkBytes, '\0') {}

    bool isOpen() const { return static_cast<bool>(file_); }
    // The next piece; empty at the end of the file or after a read error.
    std::string_view next() {
        if (!file_) return {};
        file_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        return {buffer_.data(), static_cast<std::size_t>(file_.gcount())};
    }
    bool failed() const { return file_.bad(); }

  private:
    std::ifstream file_;
    std::string buffer_;
};

bool isContinuationByte(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Where the bytes stop being complete UTF-8 sequences: the start of a sequence
// that the next piece has to finish, else the end.
std::size_t completeSequencesEnd(std::string_view bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (isContinuationByte(byte)) continue;
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

enum class Encoding { Utf8, Windows1252, Utf16, Unreadable };

// The first pass: the encoding of the whole file.
Encoding fileEncoding(const std::filesystem::path& path, std::size_t chunkBytes) {
    ChunkReader reader(path, chunkBytes);
    if (!reader.isOpen()) return Encoding::Unreadable;
    std::string pending;  // the start of the file, then an unfinished sequence
    bool started = false;
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
        pending.append(piece);
        if (!started) {
            // The byte order marks need the first bytes together.
            if (pending.size() < kUtf8Bom.size()) continue;
            started = true;
            if (pending.starts_with("\xFF\xFE") || pending.starts_with("\xFE\xFF")) {
                return Encoding::Utf16;
            }
            if (pending.starts_with(kUtf8Bom)) pending.erase(0, kUtf8Bom.size());
        }
        const std::size_t end = completeSequencesEnd(pending);
        if (!isValidUtf8(std::string_view(pending).substr(0, end))) return Encoding::Windows1252;
        pending.erase(0, end);
    }
    if (reader.failed()) return Encoding::Unreadable;
    if (!started && (pending.starts_with("\xFF\xFE") || pending.starts_with("\xFE\xFF"))) {
        return Encoding::Utf16;
    }
    if (!started && pending.starts_with(kUtf8Bom)) pending.erase(0, kUtf8Bom.size());
    return isValidUtf8(pending) ? Encoding::Utf8 : Encoding::Windows1252;
}

// A UTF-16 file is read whole, as the settings reader does.
bool utf16FileHolds(const std::filesystem::path& path, std::string_view text) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    DecodedText decoded = decodeFileText(bytes);
    LineReader lines(decoded.text);
    std::string_view line;
    while (lines.next(line)) {
        if (line.find(text) != std::string_view::npos) return true;
    }
    return false;
}

// The second pass: the lines, decoded piece by piece (both encodings decode
// byte runs on their own once the pieces end between UTF-8 sequences, and a
// line end byte never lies inside one).
class LineSearch {
  public:
    LineSearch(std::string_view text, bool windows1252) : text_(text), windows1252_(windows1252) {}

    // Takes the next piece of the file; true once a line holds the text.
    bool take(std::string_view bytes) {
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            if (afterCarriageReturn_ && bytes[pos] == '\n') {
                // The LF of a CR LF that the previous piece ended in the middle of.
                afterCarriageReturn_ = false;
                if (++pos == bytes.size()) break;
            }
            afterCarriageReturn_ = false;
            const std::size_t end = bytes.find_first_of("\r\n", pos);
            append(bytes.substr(pos, end == std::string_view::npos ? end : end - pos));
            if (end == std::string_view::npos) break;
            if (lineHolds()) return true;
            line_.clear();
            inLine_ = false;
            afterCarriageReturn_ = bytes[end] == '\r';
            pos = end + 1;
        }
        // A long line is searched as it grows, keeping only the tail a match
        // can still start in.
        if (line_.size() > kKeptBytes) {
            if (line_.find(text_) != std::string::npos) return true;
            const std::size_t tail = text_.empty() ? 0 : text_.size() - 1;
            line_.erase(0, line_.size() - tail);
        }
        return false;
    }
    // The end of the file: a last line without its line end.
    bool finish() { return inLine_ && lineHolds(); }

  private:
    static constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

    void append(std::string_view bytes) {
        inLine_ = true;
        if (bytes.empty()) return;
        if (windows1252_) {
            line_ += decodeWindows1252(bytes);
        } else {
            line_.append(bytes);
        }
    }
    bool lineHolds() const { return line_.find(text_) != std::string::npos; }

    std::string_view text_;
    bool windows1252_;
    std::string line_;
    bool inLine_ = false;
    bool afterCarriageReturn_ = false;
};

}  // namespace

bool fileHasLineContaining(const std::filesystem::path& path, std::string_view text,
                           std::size_t chunkBytes) {
    const Encoding encoding = fileEncoding(path, chunkBytes);
    if (encoding == Encoding::Unreadable) return false;
    if (encoding == Encoding::Utf16) return utf16FileHolds(path, text);

    ChunkReader reader(path, chunkBytes);
    if (!reader.isOpen()) return false;
    LineSearch search(text, encoding == Encoding::Windows1252);
    // The first bytes are held back until a byte order mark can be seen; the
    // mark is no part of the text in either encoding.
    std::string start;
    bool started = false;
    auto takeStart = [&] {
        started = true;
        std::string_view bytes = start;
        if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
        return search.take(bytes);
    };
    for (std::string_view piece = reader.next(); !piece.empty(); piece = reader.next()) {
        if (started) {
            if (search.take(piece)) return true;
            continue;
        }
        start.append(piece);
        if (start.size() >= kUtf8Bom.size() && takeStart()) return true;
    }
    if (!started && takeStart()) return true;
    return search.finish();
}

}  // namespace zelvaret
