/*
 * Maps destination paths to the entries they went to with a linear-probing hash table whose slots
 * hold offsets into one shared character buffer. reserve and insert grow the table by doubling,
 * and rebuild re-places the slots by their stored hashes.
 */
#include "copy/path_table.h"

#include <functional>

namespace copy {

void PathTable::reserve(std::size_t count) {
    std::size_t slot_count = 16;
    while (3 * slot_count < 4 * count) slot_count *= 2;
    if (slot_count > slots_.size()) rebuild(slot_count);
}

std::size_t PathTable::slot_for(std::string_view path, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The probe always ends, because insert keeps at least a quarter of the slots free.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.used) return i;
        if (slot.hash == hash && std::string_view(characters_).substr(slot.offset, slot.length) == path)
            return i;
    }
}

std::optional<PathOwner> PathTable::find(std::string_view path) const {
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[slot_for(path, std::hash<std::string_view>{}(path))];
    if (!slot.used) return std::nullopt;
    return PathOwner{slot.entry, slot.beside};
}

bool PathTable::insert(std::string_view path, PathOwner owner) {
    // Grows before the slot is chosen: at 16 slots the 13th path doubles the table to 32, since 52
    // exceeds 48.
    if (4 * (size_ + 1) > 3 * slots_.size()) rebuild(slots_.empty() ? 16 : 2 * slots_.size());
    const std::size_t hash = std::hash<std::string_view>{}(path);
    Slot& slot = slots_[slot_for(path, hash)];
    // A path already held keeps its first owner.
    if (slot.used) return false;
    slot = {hash,
            static_cast<std::uint32_t>(characters_.size()),
            static_cast<std::uint32_t>(path.size()),
            static_cast<std::uint32_t>(owner.entry),
            owner.beside,
            true};
    characters_ += path;
    ++size_;
    return true;
}

void PathTable::rebuild(std::size_t slot_count) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slot_count, Slot{});
    const std::size_t mask = slot_count - 1;
    for (const Slot& slot : old) {
        if (!slot.used) continue;
        // Keys are distinct and their hashes are stored, so no characters are compared, and
        // characters_ keeps every offset valid.
        std::size_t i = slot.hash & mask;
        while (slots_[i].used) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace copy
