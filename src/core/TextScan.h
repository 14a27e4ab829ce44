#pragma once

#include <cstddef>
#include <string_view>

namespace zelvaret {

// Whether a text is valid UTF-8 and how many lines LineReader finds in it,
// worked out a part at a time while the text is read, so that each part is
// looked at while it is still in the cache.
class TextScan {
  public:
    // The text read so far (the same text each time, grown at its end): the
    // part not yet scanned is scanned, but for its last few bytes, which a
    // later part may complete (a UTF-8 sequence, a CR LF).
    void add(std::string_view readSoFar);
    // The whole text: the rest of it is scanned.
    void finish(std::string_view text);

    bool validUtf8() const { return valid_; }
    // Meaningful after finish.
    std::size_t lines() const { return lines_; }

  private:
    void scanUntil(std::string_view text, std::size_t to);

    bool valid_ = true;
    std::size_t validated_ = 0;  // UTF-8 is checked up to here
    std::size_t counted_ = 0;    // line ends are counted up to here
    std::size_t lines_ = 0;
};

}  // namespace zelvaret
