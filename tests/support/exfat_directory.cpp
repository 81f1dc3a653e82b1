/*
 * Lists a folder on an exFAT volume by reading the raw device instead of the mounted file system.
 * Volume opens the device and checks the boot sector's file-system name. From the boot sector it
 * takes the sector and cluster sizes, the FAT and cluster-heap offsets and the root's first
 * cluster. directory() reads a directory's clusters, either as a contiguous run or by following
 * the FAT. It then parses each file entry set: file entry, stream extension, then name entries.
 * exfat_entries starts at the root and descends one path component at a time, matching names
 * exactly, and returns the last folder's names in on-disk order.
 */
#include "exfat_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/code_pages.h"

namespace testing_support {
namespace {

// Entry type codes from the exFAT specification: file, stream extension and file name. Bit 0x02 of
// the stream entry's flags means the data is contiguous and has no FAT chain.
constexpr std::uint8_t file_entry = 0x85;
constexpr std::uint8_t stream_entry = 0xC0;
constexpr std::uint8_t name_entry = 0xC1;
constexpr std::uint8_t no_fat_chain = 0x02;
constexpr std::size_t entry_size = 32;

template <typename Number>
Number little_endian(const std::string& bytes, std::size_t at) {
    Number value = 0;
    // Bytes are folded from the highest address down. Bytes 0x34 0x12 give 0x12, then 0x1234.
    for (std::size_t i = sizeof(Number); i-- > 0;)
        value = static_cast<Number>((value << 8) | static_cast<std::uint8_t>(bytes[at + i]));
    return value;
}

class Volume {
public:
    explicit Volume(const std::filesystem::path& device) : fd_(::open(device.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) throw std::runtime_error("cannot open " + device.string());
        const std::string boot = read(0, 512);
        // The file-system name occupies bytes 3 to 10 of the exFAT boot sector.
        if (boot.compare(3, 8, "EXFAT   ") != 0) throw std::runtime_error(device.string() + " holds no exFAT");
        // Bytes 108 and 109 hold powers of two. Shifts 9 and 3 give 512-byte sectors and 4096-byte
        // clusters.
        sector_size_ = std::size_t{1} << static_cast<std::uint8_t>(boot[108]);
        cluster_size_ = sector_size_ << static_cast<std::uint8_t>(boot[109]);
        // The FAT and heap offsets are stored in sectors and turned into byte offsets here.
        fat_offset_ = little_endian<std::uint32_t>(boot, 80) * std::uint64_t{sector_size_};
        heap_offset_ = little_endian<std::uint32_t>(boot, 88) * std::uint64_t{sector_size_};
        root_cluster_ = little_endian<std::uint32_t>(boot, 96);
    }
    ~Volume() { ::close(fd_); }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    struct Entry {
        std::string name;
        std::uint32_t cluster = 0;
        std::uint64_t size = 0;
        bool contiguous = false;
    };

    // The file entries of the directory that starts at `cluster`, in the order they stand.
    std::vector<Entry> directory(std::uint32_t cluster, std::uint64_t size, bool contiguous) const {
        const std::string bytes = clusters(cluster, size, contiguous);
        std::vector<Entry> entries;
        for (std::size_t at = 0; at + entry_size <= bytes.size(); at += entry_size) {
            const auto type = static_cast<std::uint8_t>(bytes[at]);
            // A type byte of 0 marks the end of the directory's entries.
            if (type == 0) break;
            // Any other type is skipped, including deleted entries and non-file types, so only
            // file entry sets are listed.
            if (type != file_entry) continue;
            const std::size_t secondaries = static_cast<std::uint8_t>(bytes[at + 1]);
            const std::size_t stream = at + entry_size;
            if (stream + entry_size > bytes.size() || static_cast<std::uint8_t>(bytes[stream]) != stream_entry)
                continue;
            Entry entry;
            // From the stream entry: name length at offset 3, flags at 1, first cluster at 20,
            // data length at 24.
            const std::size_t length = static_cast<std::uint8_t>(bytes[stream + 3]);
            entry.contiguous = (static_cast<std::uint8_t>(bytes[stream + 1]) & no_fat_chain) != 0;
            entry.cluster = little_endian<std::uint32_t>(bytes, stream + 20);
            entry.size = little_endian<std::uint64_t>(bytes, stream + 24);
            std::u16string name;
            // Secondary 1 is the stream entry, so name entries start at index 2. Each holds 15
            // UTF-16 units from offset 2, and the loop stops at the stored length.
            for (std::size_t n = 2; n <= secondaries && name.size() < length; ++n) {
                const std::size_t part = at + n * entry_size;
                if (part + entry_size > bytes.size() || static_cast<std::uint8_t>(bytes[part]) != name_entry) break;
                for (std::size_t c = 0; c < 15 && name.size() < length; ++c)
                    name += static_cast<char16_t>(little_endian<std::uint16_t>(bytes, part + 2 + 2 * c));
            }
            entry.name = platform::utf16_to_utf8(name, "?");
            entries.push_back(std::move(entry));
            // This skips the set's secondaries. The loop's own step then moves past the file entry
            // itself.
            at += secondaries * entry_size;
        }
        return entries;
    }

    // The root has no recorded length or contiguity, so its clusters are always found through the
    // FAT.
    std::vector<Entry> root() const { return directory(root_cluster_, 0, false); }

private:
    std::string read(std::uint64_t offset, std::size_t size) const {
        std::string bytes(size, '\0');
        if (::pread(fd_, bytes.data(), size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
            throw std::runtime_error("cannot read the device");
        return bytes;
    }

    std::uint64_t cluster_offset(std::uint32_t cluster) const {
        // Cluster numbering starts at 2, so cluster 5 lies at the heap offset plus 3 × 4096 with
        // 4096-byte clusters.
        return heap_offset_ + (cluster - 2) * std::uint64_t{cluster_size_};
    }

    // A chain of clusters: `size` bytes in a row, or (size 0) as the FAT links them.
    std::string clusters(std::uint32_t cluster, std::uint64_t size, bool contiguous) const {
        std::string bytes;
        // A contiguous file is read in one piece of exactly `size` bytes.
        if (contiguous) return read(cluster_offset(cluster), static_cast<std::size_t>(size));
        // Values below 2 or from 0xFFFFFFF7 up end the chain. The hop limit keeps a looping FAT
        // from running forever.
        for (int hops = 0; cluster >= 2 && cluster < 0xFFFFFFF7 && hops < 100000; ++hops) {
            bytes += read(cluster_offset(cluster), cluster_size_);
            // Each FAT entry is four bytes, indexed by cluster number, and holds the next cluster.
            cluster = little_endian<std::uint32_t>(read(fat_offset_ + 4 * std::uint64_t{cluster}, 4), 0);
        }
        return bytes;
    }

    int fd_;
    std::size_t sector_size_ = 512;
    std::size_t cluster_size_ = 4096;
    std::uint64_t fat_offset_ = 0;
    std::uint64_t heap_offset_ = 0;
    std::uint32_t root_cluster_ = 0;
};

}  // namespace

std::vector<std::string> exfat_entries(const std::filesystem::path& device, const std::string& folder) {
    const Volume volume(device);
    std::vector<Volume::Entry> entries = volume.root();
    // Empty and "." components are skipped, so "" and "." list the root.
    for (const auto& part : std::filesystem::path(folder)) {
        if (part.empty() || part == ".") continue;
        // The first entry whose name matches exactly is followed.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const Volume::Entry& entry) { return entry.name == part.string(); });
        if (found == entries.end()) throw std::runtime_error("no folder " + folder + " on the medium");
        entries = volume.directory(found->cluster, found->size, found->contiguous);
    }
    std::vector<std::string> names;
    for (Volume::Entry& entry : entries) names.push_back(std::move(entry.name));
    return names;
}

}  // namespace testing_support
