#include "ui/presenters/ListSort.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/AsciiText.h"

namespace zelvaret {

namespace {

// The first character of a UTF-8 text (all its bytes), or "" for "".
std::string firstCharacter(std::string_view text) {
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return std::string(text.substr(0, length));
}

// A stable sort of entries by their keys, compared as unsigned bytes: a
// radix sort on one byte of the key after another (most significant
// first), so that its time grows with the keys' bytes, not with n log n. A
// group of keys that are equal so far is split by its next byte; a small
// group, or one whose keys stay equal for many bytes, is left to a stable
// comparison sort from there on.
class KeySort {
  public:
    KeySort(const std::vector<std::string>& keys, bool descending)
        : keys_(keys), descending_(descending) {}

    // Sorts the entry numbers in order (each an index into keys).
    void sort(std::vector<std::uint32_t>& order) {
        scratch_.resize(order.size());
        sortGroup(order.data(), order.data() + order.size(), 0);
    }

  private:
    static constexpr std::ptrdiff_t kSmallGroup = 32;
    static constexpr std::size_t kDeepestByte = 64;

    std::string_view keyOf(std::uint32_t entry) const { return keys_[entry]; }
    // The bucket of a key at depth: 0 for a key that has ended (it comes
    // first: a key is less than every longer key it begins), 1 + the byte.
    std::size_t bucketOf(std::uint32_t entry, std::size_t depth) const {
        const std::string_view key = keyOf(entry);
        return depth < key.size() ? 1 + static_cast<unsigned char>(key[depth]) : 0;
    }

    void compareSort(std::uint32_t* first, std::uint32_t* last, std::size_t depth) const {
        std::stable_sort(first, last, [this, depth](std::uint32_t a, std::uint32_t b) {
            const std::string_view keyA = keyOf(a).substr(std::min(depth, keyOf(a).size()));
            const std::string_view keyB = keyOf(b).substr(std::min(depth, keyOf(b).size()));
            return descending_ ? keyB < keyA : keyA < keyB;
        });
    }

    using Counts = std::array<std::size_t, 257>;

    void sortGroup(std::uint32_t* first, std::uint32_t* last, std::size_t depth) {
        for (;;) {
            if (last - first < 2) return;
            if (last - first <= kSmallGroup || depth >= kDeepestByte) {
                compareSort(first, last, depth);
                return;
            }
            Counts counts{};
            for (const std::uint32_t* e = first; e != last; ++e) ++counts[bucketOf(*e, depth)];
            // Keys that all share this byte need no moving: on to the next.
            const std::size_t onlyBucket = bucketOf(*first, depth);
            if (counts[onlyBucket] != static_cast<std::size_t>(last - first)) {
                splitByByte(first, last, depth, counts);
                return;
            }
            if (onlyBucket == 0) return;  // all ended: equal keys keep their order
            ++depth;
        }
    }

    void splitByByte(std::uint32_t* first, std::uint32_t* last, std::size_t depth,
                     const Counts& counts) {
        // Where each bucket begins: ascending from the ended keys up, or
        // descending from byte 255 down with the ended keys last.
        Counts starts{};
        std::size_t at = 0;
        for (std::size_t i = 0; i < 257; ++i) {
            const std::size_t bucket = descending_ ? (i < 256 ? 256 - i : 0) : i;
            starts[bucket] = at;
            at += counts[bucket];
        }
        Counts next = starts;
        for (const std::uint32_t* e = first; e != last; ++e)
            scratch_[next[bucketOf(*e, depth)]++] = *e;
        std::copy(scratch_.begin(), scratch_.begin() + (last - first), first);
        for (std::size_t bucket = 1; bucket < 257; ++bucket)
            if (counts[bucket] > 1)
                sortGroup(first + starts[bucket], first + starts[bucket] + counts[bucket],
                          depth + 1);
    }

    const std::vector<std::string>& keys_;
    bool descending_;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace

std::string sortKeyFor(RecordView record, ListColumn column,
                       const ScheduleTextSource& scheduleText) {
    switch (column) {
        case ListColumn::Description:
            return std::string(record[field::Description]);
        case ListColumn::Enable:
            return std::string(record[field::Enabled]);
        case ListColumn::Type:
            return firstCharacter(record[field::Type]);
        case ListColumn::When:
            return scheduleText ? scheduleText(record, ScheduleTextForm::Sort) : std::string();
        case ListColumn::Number:
            break;
    }
    return {};
}

void sortDisplayEntries(std::vector<DisplayEntry>& entries, std::vector<std::string>& keys,
                        ListColumn column) {
    if (column == ListColumn::Number) return;
    const std::size_t count = std::min(keys.size(), entries.size());
    const bool descending = column == ListColumn::Enable;
    // The keys are folded once, so that each comparison is a plain byte
    // comparison (std::string compares its bytes as unsigned): the order of
    // lessIgnoreCase, without folding both keys at every step of the sort.
    for (std::size_t i = 0; i < count; ++i)
        for (char& c : keys[i]) c = lowerAscii(c);
    std::vector<std::uint32_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
    KeySort(keys, descending).sort(order);
    std::vector<int> rows(count);
    for (std::size_t i = 0; i < count; ++i) rows[i] = entries[order[i]].row;
    for (std::size_t i = 0; i < count; ++i) entries[i].row = rows[i];
}

}  // namespace zelvaret
