#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EventRecord.h"

namespace zelvaret {

// Where the text of one field lies: a stretch of the table's text (the bytes
// of the loaded file, or of the records it was filled with), or one of the
// values kept beside it (a value that an edit or the normalisation gave).
struct FieldSlot {
    static constexpr std::uint32_t kBeside = UINT32_MAX;
    std::uint32_t offset = 0;  // into the text; the number of the value beside it
    std::uint32_t size = 0;    // kBeside for a value beside the text
    bool beside() const { return size == kBeside; }
};

// The fields of one row, field 0 to field 29.
using RowSlots = std::array<FieldSlot, kFieldCount>;

// A table's text and where each row's fields lie in it: what a load makes.
struct TableText {
    std::string text;
    std::vector<RowSlots> rows;
    // The rows a check of the split found (in increasing order).
    std::vector<std::uint32_t> flagged;
};

// A check of each row as it is split, while its bytes are in the cache;
// true flags the row.
using RowCheck = bool (*)(std::string_view text, const RowSlots& row);

// The text of a table's fields: one buffer for what was loaded, and the
// values changed since kept beside it, each in a string of its own that
// stays where it is while others come and go. An empty value needs no room
// at all: the slot {0, 0}.
class FieldStore {
  public:
    FieldStore() = default;
    explicit FieldStore(std::string text) : text_(std::move(text)) {}

    std::string_view text(FieldSlot slot) const {
        if (slot.beside()) return beside_[slot.offset];
        return std::string_view(text_.data() + slot.offset, slot.size);
    }

    // Room a writer leaves after the text it copies with copyTo.
    static constexpr std::size_t kCopySlack = 16;
    // Copies the text of slot to out, which has room for kCopySlack bytes
    // more than the text, and returns the end of the copy. A short text of
    // the loaded buffer is copied as one block of kCopySlack bytes that lies
    // inside the buffer (a fixed-size copy instead of a call to memcpy); the
    // bytes past the text are left for what the writer puts there next.
    char* copyTo(char* out, FieldSlot slot) const {
        if (!slot.beside() && slot.size < kCopySlack && slot.offset + kCopySlack <= text_.size()) {
            std::memcpy(out, text_.data() + slot.offset, kCopySlack);
            return out + slot.size;
        }
        const std::string_view value = text(slot);
        std::memcpy(out, value.data(), value.size());
        return out + value.size();
    }

    // The slot of a field that was at old and now holds value; old's room
    // beside the text is used again or given back.
    FieldSlot replace(FieldSlot old, std::string value);
    // The room of a value beside the text is free again.
    void release(FieldSlot slot);

    // The loaded text (for measurements).
    const std::string& loadedText() const { return text_; }
    // Values kept beside the text, free ones left out.
    std::size_t besideCount() const { return beside_.size() - free_.size(); }

  private:
    std::string text_;
    std::deque<std::string> beside_;
    std::vector<std::uint32_t> free_;  // numbers of unused strings in beside_
};

}  // namespace zelvaret
