/*
 * Orders names without regard to case by folding ASCII lower-case letters to capitals, with a
 * plain byte compare as the tie-break. sort_by_name folds every name once into one buffer and
 * sorts views into it.
 */
#include "platform/name_order.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

}  // namespace

bool name_comes_before(std::string_view a, std::string_view b) {
    const auto folded_less = [](char x, char y) { return folded(x) < folded(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
    // This is reached only when the folded names are equal, such as "Abc" and "abc": the bytes
    // decide, so "Abc" comes first.
    return a < b;
}

void sort_by_name(std::vector<std::string>& names) {
    std::string keys;  // every name folded, one after another
    for (const std::string& name : names) keys += name;
    std::ranges::transform(keys, keys.begin(), [](char c) { return static_cast<char>(folded(c)); });
    struct Keyed {
        std::string_view key;
        std::size_t index;
    };
    std::vector<Keyed> order;
    order.reserve(names.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each key views this name's span in `keys`, which no longer changes, so the views stay
        // valid through the sort.
        order.push_back({std::string_view(keys).substr(start, names[i].size()), i});
        start += names[i].size();
    }
    std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
        if (const int by_key = a.key.compare(b.key); by_key != 0) return by_key < 0;
        if (const int by_bytes = names[a.index].compare(names[b.index]); by_bytes != 0) return by_bytes < 0;
        // Equal bytes means a duplicate name, and the index keeps their input order, which
        // std::sort alone would not.
        return a.index < b.index;
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Keyed& keyed : order) sorted.push_back(std::move(names[keyed.index]));
    names = std::move(sorted);
}

}  // namespace platform
