#pragma once
// The destinations a pass has handed out, each with the entry it went to. A
// plan of 100,000 entries reserves 100,000 paths, so they are kept compactly:
// their characters in one buffer and an open-addressed table of slots,
// without an allocation per path.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copy {

// The entry a destination went to; `beside`: the entry wanted it but went
// beside the different file the target holds under it.
struct PathOwner {
    std::size_t entry = 0;
    bool beside = false;
};

class PathTable {
public:
    void reserve(std::size_t count);
    std::optional<PathOwner> find(std::string_view path) const;
    // Adds `path` unless it is there; whether it was added.
    bool insert(std::string_view path, PathOwner owner);

private:
    // 24 bytes: a table for 100,000 paths is a few megabytes, filled once.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;  // of the path's characters in characters_
        std::uint32_t length = 0;
        std::uint32_t entry = 0;
        bool beside = false;
        bool used = false;
    };

    // The slot that holds `path`, or the free one where it would go.
    std::size_t slot_for(std::string_view path, std::size_t hash) const;
    void rebuild(std::size_t slot_count);

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
    std::string characters_;
    std::size_t size_ = 0;
};

}  // namespace copy
