#pragma once

#include <cstddef>
#include <string_view>

namespace zelvaret {

// The markers that switch the checks off; only a whole piece, exactly so.
inline constexpr std::string_view kNoVerifyWindow = "{NOVERIFYW}";
inline constexpr std::string_view kNoVerifyProgram = "{NOVERIFYP}";

// Cuts a keystroke text into its pieces. "," ends a piece sent after a pause
// of 1 second, ";" one sent after 10 seconds; the pause comes before the
// piece. Once a text has a separator every "," and ";" is one, and whatever
// follows the last of them is never sent. A text without any separator is
// sent whole, with no pause.
class KeystrokePieces {
  public:
    struct Piece {
        bool found = false;       // false: no further separator
        std::string_view text;    // the piece, without its separator
        double pauseSeconds = 1;  // taken also when nothing was found
    };

    explicit KeystrokePieces(std::string_view text) : text_(text) {}

    static bool hasSeparators(std::string_view text) {
        return text.find_first_of(",;") != std::string_view::npos;
    }

    Piece next();
    // The position after the last separator used (0 at first).
    std::size_t start() const { return start_; }
    // True while the unread rest is longer than one character: the program
    // form's test for another pass.
    bool moreThanOneCharacterLeft() const { return start_ + 1 < text_.size(); }

  private:
    std::string_view text_;
    std::size_t start_ = 0;
};

}  // namespace zelvaret
