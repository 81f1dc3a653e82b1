// Reads every file of a copied tree back from its medium and compares it with
// its source, as the verify step of a copy pass does, then tells how many
// bytes the process had to fetch from the device: for bench/copy/verify.sh.
// Usage: verify_tree SOURCE_FOLDER COPY_FOLDER (exit 0 when every copy is the same).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "copy/copy_verifier.h"

namespace {

namespace fs = std::filesystem;

// Bytes the storage layer read for this process ("read_bytes" of /proc/self/io):
// what came from the device rather than the page cache.
std::int64_t device_read_bytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value) {
        if (key == "read_bytes:") return value;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: verify_tree SOURCE_FOLDER COPY_FOLDER\n";
        return 2;
    }
    const fs::path source_root = argv[1];
    const fs::path copy_root = argv[2];
    std::vector<copy::VerifyPair> pairs;
    std::int64_t bytes = 0;
    // Every file the copy made, as a pass verifies every destination it has.
    for (const auto& entry : fs::recursive_directory_iterator(copy_root)) {
        if (!entry.is_regular_file()) continue;
        pairs.push_back({(source_root / entry.path().lexically_relative(copy_root)).string(), entry.path().string()});
        bytes += static_cast<std::int64_t>(entry.file_size());
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.destination < b.destination; });

    copy::SilentCopyDisplay display;
    const copy::VerifyReport report = copy::verify_copies(pairs, display);
    std::cout << "files " << pairs.size() << " (" << bytes / 1000000 << " MB): same " << report.verified
              << ", differ " << report.mismatched.size() << ", failed " << report.failed.size()
              << "; read from the device: " << device_read_bytes() / 1000000 << " MB\n";
    for (const copy::VerifyFailure& failure : report.failed)
        std::cerr << failure.destination << ": " << failure.reason << "\n";
    return report.verified == pairs.size() ? 0 : 1;
}
