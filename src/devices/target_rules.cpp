/*
 * Works out, from the file system type of a target folder, the rules a copy pass plans by.
 * target_rules asks for the type once through the given callback; an empty target skips the
 * callback and gives the empty type. From that type it derives device names, case folding, time
 * precision and entry order. time_precision_of and entry_order_of are plain lookups on the type
 * string, and entry_order_of calls its volume_format callback only for a FUSE mount. The
 * three-argument overload supplies the platform's own lookup.
 */
#include "devices/target_rules.h"

#include "devices/device_names.h"
#include "platform/file_system_type.h"

namespace devices {

std::chrono::nanoseconds time_precision_of(std::string_view file_system_type) {
    using namespace std::chrono_literals;
    if (file_system_type == "vfat" || file_system_type == "msdos") return 2s;
    if (file_system_type == "exfat") return 10ms;
    // A stick mounted through FUSE is exFAT or NTFS; the exFAT program keeps
    // whole seconds, and some tools round a time up where others cut it.
    if (file_system_type == "fuseblk") return 2s;
    if (file_system_type == "ntfs" || file_system_type == "ntfs3") return 100ns;
    // Any other type, the empty one included, keeps times to the nanosecond, so only equal times
    // match.
    return 1ns;
}

EntryOrder entry_order_of(std::string_view type, const std::function<std::string()>& volume_format) {
    if (type == "vfat" || type == "msdos") return EntryOrder::Fat;
    if (type == "exfat") return EntryOrder::Exfat;
    // Only the answer "ntfs" gives Unkept; "exfat", "" or any other answer counts as exFAT.
    if (type == "fuseblk") return volume_format() == "ntfs" ? EntryOrder::Unkept : EntryOrder::Exfat;
    return EntryOrder::Unkept;
}

TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite,
                         const FileSystemTypeOf& type_of) {
    // An empty target never reaches type_of, and its empty type matches none of the lookups below.
    const std::string type = target.empty() ? std::string() : type_of(target);
    // Keep never gives device names and Device always does. folds_case follows only the type, so
    // Keep on a FAT stick still compares names without case.
    const bool device =
        names == NamesChoice::Device || (names == NamesChoice::Auto && platform::is_device_file_system(type));
    TargetRules rules;
    rules.device_names = device;
    rules.folds_case = platform::is_device_file_system(type);
    rules.overwrite = overwrite;
    rules.time_precision = time_precision_of(type);
    // The lambda is called, if at all, before entry_order_of returns, while target is still in
    // scope.
    rules.entry_order = entry_order_of(type, [&target] { return platform::fuse_volume_format(target); });
    return rules;
}

std::string name_key(const TargetRules& rules, std::string_view name) {
    return compares_without_case(rules) ? device_name_key(name) : std::string(name);
}

TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite) {
    return target_rules(names, target, overwrite, [](const std::filesystem::path& folder) {
        return platform::file_system_type(folder);
    });
}

}  // namespace devices
