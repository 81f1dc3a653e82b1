/*
 * Names, makes and removes the empty files that the target's re-lay puts in gaps. filler_names
 * numbers candidates from 1 up and skips any that clash with the folder's names. make_fillers
 * creates each one exclusively and records only those it made. remove_fillers deletes those, and
 * deletes the other chosen names only while they still look like fillers.
 */
#include "copy/relay_fillers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include "devices/device_names.h"
#include "platform/folder_entries.h"

namespace copy {
namespace {

// Number 1 gives TF000001.TMP; past six digits the name just grows, and is_filler_name still
// accepts it.
std::string filler_name(std::size_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "TF%06zu.TMP", n);
    return name;
}

}  // namespace

bool is_filler_name(std::string_view name) {
    constexpr std::string_view head = "TF";
    constexpr std::string_view tail = ".TMP";
    if (name.size() < head.size() + 6 + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
        return false;
    const std::string_view number = name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> filler_names(std::size_t count, const std::vector<std::string>& avoided,
                                      LetterCase letter_case) {
    // With letter case ignored, a tf000001.tmp in the folder also blocks TF000001.TMP, because
    // both have one device key.
    const auto key = [letter_case](std::string_view name) {
        return letter_case == LetterCase::Ignored ? devices::device_name_key(name) : std::string(name);
    };
    std::unordered_set<std::string> taken;
    for (const std::string& name : avoided) taken.insert(key(name));
    std::vector<std::string> names;
    // Each skipped number is one of avoided, so the loop ends within count plus the size of
    // avoided tries.
    for (std::size_t n = 1; names.size() < count; ++n) {
        std::string name = filler_name(n);
        if (!taken.contains(key(name))) names.push_back(std::move(name));
    }
    return names;
}

std::error_code make_fillers(const std::filesystem::path& folder, const std::vector<std::string>& fillers,
                             std::vector<std::string>& made) {
    for (const std::string& filler : fillers) {
        // O_EXCL with O_CREAT fails on any existing name, links included, so nothing already there
        // is opened.
        const int fd =
            ::open((folder / filler).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return {errno, std::generic_category()};
        // A taken name stays out of made, so it is never unlinked as this run's own.
        if (fd < 0) continue;
        ::close(fd);
        made.push_back(filler);
    }
    return {};
}

void remove_fillers(const std::filesystem::path& folder, const std::vector<std::string>& fillers,
                    const std::vector<std::string>& made, const std::vector<std::string>& order) {
    // Made just now, under the very name: nothing else can have it.
    for (const std::string& filler : made) ::unlink((folder / filler).c_str());
    std::unordered_set<std::string> others(fillers.begin(), fillers.end());
    for (const std::string& filler : made) others.erase(filler);
    for (const std::string& name : order) others.erase(name);
    if (others.empty()) return;
    for (const std::string& name : platform::listed_entries(folder)) {
        if (!others.contains(name)) continue;
        const std::filesystem::path filler = folder / name;
        struct stat status {};
        // lstat keeps a link from being followed; only an empty regular file goes.
        if (::lstat(filler.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0)
            ::unlink(filler.c_str());
    }
}

}  // namespace copy
