/*
 * Keeps changed field values in numbered strings beside the loaded text, reusing freed numbers
 * before the deque grows.
 */
#include "core/FieldStore.h"

namespace zelvaret {

FieldSlot FieldStore::replace(FieldSlot old, std::string value) {
    if (value.empty()) {
        release(old);
        return FieldSlot{};
    }
    if (old.beside()) {
        beside_[old.offset] = std::move(value);
        return old;
    }
    FieldSlot slot{0, FieldSlot::kBeside};
    if (!free_.empty()) {
        slot.offset = free_.back();
        free_.pop_back();
        beside_[slot.offset] = std::move(value);
    } else {
        slot.offset = static_cast<std::uint32_t>(beside_.size());
        beside_.push_back(std::move(value));
    }
    return slot;
}

void FieldStore::release(FieldSlot slot) {
    if (!slot.beside()) return;
    // Swapping with a temporary frees the string's memory, which clear() need not do.
    std::string().swap(beside_[slot.offset]);
    // A number listed here twice would be handed to two fields.
    free_.push_back(slot.offset);
}

}  // namespace zelvaret
