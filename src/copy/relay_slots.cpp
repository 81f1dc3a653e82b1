#include "copy/relay_slots.h"

#include <cstdint>
#include <optional>

#include "copy/relay_error.h"
#include "devices/device_names.h"
#include "platform/cluster_size.h"
#include "platform/file_copy.h"

namespace copy {
namespace {

constexpr std::size_t slot_bytes = 32;

std::size_t clusters_for(std::size_t bytes, std::size_t cluster) {
    return (bytes + cluster - 1) / cluster;
}

}  // namespace

std::size_t slots_of(std::string_view name, devices::EntryOrder medium) {
    const std::size_t units = devices::utf16_length(name);
    if (medium == devices::EntryOrder::Fat) return 1 + (units + 12) / 13;
    return 2 + (units + 14) / 15;
}

std::size_t fewest_slots(devices::EntryOrder medium) {
    return medium == devices::EntryOrder::Fat ? 1 : 3;
}

std::size_t slots_of(const std::vector<std::string>& names, devices::EntryOrder medium) {
    std::size_t slots = 0;
    for (const std::string& name : names) slots += slots_of(name, medium);
    return slots;
}

std::size_t fillers_needed(const std::vector<std::string>& order, devices::EntryOrder medium) {
    const std::size_t fewest = fewest_slots(medium);
    return (slots_of(order, medium) + fewest - 1) / fewest;
}

std::size_t most_fillers(const std::vector<std::string>& order) {
    // FAT's fillers take one slot each, and FAT's names no fewer slots than a
    // third of exFAT's: FAT asks for the most.
    return fillers_needed(order, devices::EntryOrder::Fat);
}

std::error_code room_for_relay(const std::string& target, std::size_t journal_bytes,
                               std::size_t new_folder_slots, std::size_t growth_slots) {
    const std::optional<std::int64_t> free = platform::free_space(target);
    if (!free) return {};
    const std::size_t cluster = platform::cluster_size(target);
    // A new folder takes a cluster even when empty, and on FAT holds "." and ".." too.
    const std::size_t clusters = clusters_for(journal_bytes, cluster) +
                                 clusters_for((new_folder_slots + 2) * slot_bytes, cluster) +
                                 clusters_for(growth_slots * slot_bytes, cluster);
    if (static_cast<std::uint64_t>(*free) < clusters * cluster) return RelayError::NoRoom;
    return {};
}

}  // namespace copy
