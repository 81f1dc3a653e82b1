/*
 * Works out a pass's target rules: whether names are made for a stick, with the file system
 * consulted only under Auto, and the overwrite choice passed through unchanged.
 */
#include "copy/target_rules.h"

#include "platform/file_system_type.h"

namespace copy {

TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite,
                         const FileSystemTypeOf& type_of) {
    // Device always makes stick names and Keep never does; Auto asks type_of only for a non-empty
    // target, so an empty target gives ordinary names.
    const bool device = names == NamesChoice::Device || (names == NamesChoice::Auto && !target.empty() &&
                                                         platform::is_device_file_system(type_of(target)));
    return {device, overwrite};
}

TargetRules target_rules(NamesChoice names, const std::string& target, bool overwrite) {
    // The same decision, with the real mount-table lookup as type_of.
    return target_rules(names, target, overwrite, [](const std::filesystem::path& folder) {
        return platform::file_system_type(folder);
    });
}

}  // namespace copy
