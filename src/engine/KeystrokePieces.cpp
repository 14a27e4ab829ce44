/*
 * Each call returns the text up to the next separator and moves the start past it; without one,
 * the start stays put.
 */
#include "engine/KeystrokePieces.h"

namespace zelvaret {

KeystrokePieces::Piece KeystrokePieces::next() {
    std::size_t end =
        start_ < text_.size() ? text_.find_first_of(",;", start_) : std::string_view::npos;
    if (end == std::string_view::npos) return Piece{false, {}, 1};
    Piece piece{true, text_.substr(start_, end - start_), text_[end] == ';' ? 10.0 : 1.0};
    start_ = end + 1;
    return piece;
}

}  // namespace zelvaret
