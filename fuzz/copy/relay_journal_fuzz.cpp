// Any bytes as the journal of a re-lay that a stick carries, in a target
// holding a few entries (some where earlier re-lays left them waiting, a
// file of the person's named like a gap filler, a link to a folder beside
// the target): finishing the re-lay, and the copy after it, changes nothing
// outside the target, loses no entry inside it, and leaves no entry hidden
// in a holding or rebuilt folder that was not there before, unless the
// refusal names that folder.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "copy/relay.h"
#include "copy/work_folder.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Every entry's name is its own, so it can be found wherever a move took it.
const std::map<std::string, std::string> person_files = {
    {"a.mp3", "a"},
    {"b.mp3", "b"},
    {"TF000001.TMP", "mine"},
    {"tf000002.tmp", "also mine"},
    {"empty.txt", ""},
    {"Album/01.mp3", "01"},
    {"Album/02.mp3", "02"},
    {"Album/.trackferry-relay/03.mp3", "03"},
    {".trackferry/relay/c.mp3", "c"},
    {".trackferry/made", "the record"},
};
const std::map<std::string, std::string> outside_files = {
    {"keep.mp3", "keep"},
    {"inner/deep.mp3", "deep"},
};

void write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Relative path -> bytes of every file and link below `folder`, links not followed.
std::map<std::string, std::string> entries_below(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        const std::string relative = it->path().lexically_relative(folder).string();
        if (type == fs::file_type::symlink) {
            entries[relative] = "-> " + fs::read_symlink(it->path(), ec).string();
        } else if (type == fs::file_type::regular) {
            std::ifstream in(it->path(), std::ios::binary);
            entries[relative].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return entries;
}

// Which file `path` is and when it, or an entry in it, last changed: a
// folder moved away and rebuilt with the same files is no longer the same.
std::string stamp_of(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return "gone";
    const auto time = [](const struct timespec& t) {
        return std::to_string(t.tv_sec) + "." + std::to_string(t.tv_nsec);
    };
    return std::to_string(status.st_ino) + " " + time(status.st_mtim) + " " + time(status.st_ctim);
}

// The stamps of `folder` and of everything below it.
std::map<std::string, std::string> stamps_below(const fs::path& folder) {
    std::map<std::string, std::string> stamps{{folder.string(), stamp_of(folder)}};
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        stamps[it->path().string()] = stamp_of(it->path());
    return stamps;
}

// The folder an entry at `relative` waits in, hidden from players and
// people: the work folder's holding folder, or a rebuilt folder; nothing
// for an entry in view.
std::optional<std::string> waiting_in(const std::string& relative) {
    if (relative.starts_with(".trackferry/")) return std::string(".trackferry/relay");
    const std::size_t rebuilt = relative.find(".trackferry-relay/");
    if (rebuilt == std::string::npos || (rebuilt > 0 && relative[rebuilt - 1] != '/')) return std::nullopt;
    return relative.substr(0, rebuilt + std::string_view(".trackferry-relay").size());
}

void check(const fs::path& target, const std::map<std::string, std::string>& before,
           const std::optional<std::string>& refusal) {
    const std::map<std::string, std::string> after = entries_below(target);
    for (const auto& was : before) {
        const std::string& was_at = was.first;
        const fs::path name = fs::path(was_at).filename();
        const auto now = std::find_if(after.begin(), after.end(), [&](const auto& entry) {
            return fs::path(entry.first).filename() == name && entry.second == was.second;
        });
        if (now == after.end()) __builtin_trap();  // lost, or changed
        const std::optional<std::string> waits = waiting_in(now->first);
        if (!waits || now->first == was_at) continue;
        // Hidden by the re-lay: only with a refusal that says where.
        if (!refusal || refusal->find((target / *waits).string()) == std::string::npos) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path target = scratch_folder() / "stick";
    const fs::path outside = scratch_folder() / "outside";
    std::error_code ignored;
    fs::remove_all(target, ignored);
    fs::remove_all(outside, ignored);
    for (const auto& [file, bytes] : person_files) write(target / file, bytes);
    for (const auto& [file, bytes] : outside_files) write(outside / file, bytes);
    fs::create_directory_symlink("../outside", target / "link");
    const std::map<std::string, std::string> before = entries_below(target);
    write(copy::work_folder_of(target.string()) / "relay.journal",
          std::string_view(reinterpret_cast<const char*>(data), size));
    // Beside the target: the scratch folder itself and the folder outside.
    const std::map<std::string, std::string> untouched = stamps_below(outside);
    const std::string scratch = stamp_of(scratch_folder());

    // The copy that finds the journal, then the next one.
    for (int run = 0; run < 2; ++run) {
        check(target, before, copy::finish_interrupted_relay(target.string()));
        if (entries_below(outside) != outside_files || stamps_below(outside) != untouched ||
            stamp_of(scratch_folder()) != scratch)
            __builtin_trap();
    }
    return 0;
}
