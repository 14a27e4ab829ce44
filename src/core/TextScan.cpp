#include "core/TextScan.h"

#include <optional>

#include "core/TextCodec.h"

namespace zelvaret {

namespace {

// The bytes left for a later part: the longest UTF-8 sequence, and the byte
// after a CR.
constexpr std::size_t kHeldBack = 4;

}  // namespace

void TextScan::scanUntil(std::string_view text, std::size_t to) {
    if (valid_ && validated_ < to) {
        const std::optional<std::size_t> reached = validUtf8Until(text, validated_, to);
        valid_ = reached.has_value();
        if (reached) validated_ = *reached;
    }
    if (counted_ < to) {
        lines_ += lineEndsBetween(text, counted_, to);
        counted_ = to;
    }
}

void TextScan::add(std::string_view readSoFar) {
    if (readSoFar.size() > kHeldBack) scanUntil(readSoFar, readSoFar.size() - kHeldBack);
}

void TextScan::finish(std::string_view text) {
    scanUntil(text, text.size());
    // A last line without a line end.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines_;
}

}  // namespace zelvaret
