#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/presenters/ListSort.h"

namespace zelvaret {
namespace {

// Entries of rows 0, 1, 2 ... with a key each.
struct KeyedRows {
    std::vector<DisplayEntry> entries;
    std::vector<std::string> keys;
};

// The list's sort against a plain stable comparison sort of the same
// entries: keys folded to small letters, compared as unsigned bytes,
// descending for the Enable column, equal keys in their first order.
std::vector<int> referenceOrder(KeyedRows list, ListColumn column) {
    for (std::string& key : list.keys)
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::vector<int> rows;
    for (const DisplayEntry& entry : list.entries) rows.push_back(entry.row);
    const bool descending = column == ListColumn::Enable;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const std::string& keyA = list.keys[static_cast<std::size_t>(a)];
        const std::string& keyB = list.keys[static_cast<std::size_t>(b)];
        return descending ? keyB < keyA : keyA < keyB;
    });
    return rows;
}

std::vector<int> sortedOrder(KeyedRows list, ListColumn column) {
    sortDisplayEntries(list.entries, list.keys, column);
    std::vector<int> rows;
    for (const DisplayEntry& entry : list.entries) rows.push_back(entry.row);
    return rows;
}

// Keys from a few letters (so that many are equal, or begin alike), of every
// length from empty on; some share a long beginning, past the depth where
// the sort goes over to comparisons; some have bytes beyond ASCII.
KeyedRows randomRows(std::mt19937& random, std::size_t count) {
    const std::string longStart(70, 'q');
    const char letters[] = {'a', 'B', 'b', ':', '\xC3', '\xA9', '\xFF'};
    KeyedRows list;
    for (std::size_t i = 0; i < count; ++i) {
        list.entries.push_back({static_cast<int>(i)});
        std::string key = random() % 5 == 0 ? longStart : std::string();
        const std::size_t length = random() % 4 == 0 ? random() % 12 : random() % 3;
        for (std::size_t k = 0; k < length; ++k) key += letters[random() % std::size(letters)];
        list.keys.push_back(key);
    }
    return list;
}

TEST(ListSort, AgreesWithAStableComparisonSort) {
    std::mt19937 random(1967);
    // Below and above the size where a group is left to comparisons.
    for (const std::size_t count : {0, 1, 2, 31, 33, 500, 5000}) {
        for (int round = 0; round < 4; ++round) {
            const KeyedRows list = randomRows(random, count);
            for (const ListColumn column :
                 {ListColumn::Description, ListColumn::Enable, ListColumn::When}) {
                ASSERT_EQ(sortedOrder(list, column), referenceOrder(list, column))
                    << count << " entries, column " << static_cast<int>(column);
            }
        }
    }
}

TEST(ListSort, SortsOnlyTheEntriesThatHaveKeys) {
    KeyedRows list{{{0}, {1}, {2}, {3}}, {"c", "a", "b"}};
    sortDisplayEntries(list.entries, list.keys, ListColumn::Description);
    std::vector<int> rows;
    for (const DisplayEntry& entry : list.entries) rows.push_back(entry.row);
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 0, 3}));
}

}  // namespace
}  // namespace zelvaret
