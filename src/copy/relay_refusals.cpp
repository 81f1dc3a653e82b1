/*
 * Builds the texts a pass shows when it refuses to copy because an earlier re-lay cannot be
 * trusted, finished or put back. Each text names what happened. The first two end with
 * where_entries_wait, which looks for entries in the work folder's holding folder and in every
 * non-empty rebuilt folder below the target, and says how each kind comes back.
 */
#include "copy/relay_refusals.h"

#include <filesystem>

#include "copy/relay_places.h"
#include "platform/folder_entries.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

// Names shown of a long list; the rest are counted.
constexpr std::size_t names_shown = 10;

bool holds_anything(const fs::path& folder) {
    return !platform::listed_entries(folder).empty();
}

// Every rebuilt folder below the target that holds entries, found without
// following a link.
std::vector<std::string> rebuilt_folders_below(const std::string& target) {
    std::vector<std::string> found;
    std::error_code ec;
    // Folders it may not read are skipped; any other error ends the walk and keeps what was found.
    fs::recursive_directory_iterator it(target, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code unknown;
        // symlink_status, so a link named like a rebuilt folder does not count, and the iterator
        // enters no linked folder by default.
        const bool folder = it->symlink_status(unknown).type() == fs::file_type::directory;
        // The top-level work folder is not searched; its holding folder is told of separately.
        if (it.depth() == 0 && it->path().filename() == work_folder_name) {
            it.disable_recursion_pending();
        } else if (folder && it->path().filename() == rebuilt_folder_name) {
            if (holds_anything(it->path())) found.push_back(it->path().string());
            // Not searched further, whether or not it held anything, so nothing inside a rebuilt
            // folder is told twice.
            it.disable_recursion_pending();
        }
    }
    return found;
}

// Where entries of the target wait, and how each kind comes back.
std::string where_entries_wait(const std::string& target, const std::string& holding_comes_back) {
    std::string text;
    std::error_code ec;
    const fs::path holding = holding_folder_of(target);
    // symlink_status, so a link in the holding folder's place is not taken for waiting entries.
    if (fs::is_directory(fs::symlink_status(holding, ec)) && holds_anything(holding))
        text += " Entries of " + target + " wait in " + holding.string() + ": " + holding_comes_back + ".";
    const std::vector<std::string> rebuilt = rebuilt_folders_below(target);
    for (const std::string& folder : rebuilt) text += " Entries of a folder wait in " + folder + ".";
    if (!rebuilt.empty())
        text += " Move the entries of each " + std::string(rebuilt_folder_name) +
                " folder back into the folder beside it by hand (or, where that folder is gone, rename the " +
                std::string(rebuilt_folder_name) + " folder to the missing folder's name).";
    // Each part starts with a space, so the text follows a sentence directly.
    return text.empty() ? " No entries wait to be put back." : text;
}

std::string names_and_why(const std::vector<std::pair<std::string, std::error_code>>& kept) {
    std::string text;
    for (std::size_t i = 0; i < kept.size() && i < names_shown; ++i) {
        const auto& [name, error] = kept[i];
        // A taken name is told plainly rather than in the system's words.
        text += (i == 0 ? "" : ", ") + name + " (" +
                (error == std::errc::file_exists ? std::string("the name is taken") : error.message()) + ")";
    }
    // With 13 kept, ten are named, followed by " and 3 more".
    if (kept.size() > names_shown) text += " and " + std::to_string(kept.size() - names_shown) + " more";
    return text;
}

}  // namespace

std::string untrusted_journal_text(const std::string& target, bool set_aside) {
    const std::string journal = relay_journal_of(target).string();
    return "An earlier copy was stopped while it put the folders of " + target +
           " in order, and the journal " + "it left, " + journal + ", cannot be trusted: " +
           (set_aside ? "it was set aside as " + set_aside_journal_of(target).string()
                      : std::string("it could not be set aside either (remove it by hand)")) +
           ", and nothing was moved." +
           where_entries_wait(target, "the next copy moves them back, or move them back by hand");
}

std::string unfinished_relay_text(const std::string& target, std::error_code error) {
    return "An earlier copy was stopped while it put the folders of " + target +
           " in order, and finishing that failed: " + error.message() + "." +
           where_entries_wait(target,
                              "the next copy tries again to put them back, or move them back by hand");
}

std::string entries_kept_waiting_text(const std::string& target,
                                      const std::vector<std::pair<std::string, std::error_code>>& kept) {
    // Used for entries left in the holding folder that cannot be put back: it names them and asks
    // for them to be moved back by hand.
    return holding_folder_of(target).string() + " holds entries of " + target +
           " that an earlier copy left there and that cannot be put back: " + names_and_why(kept) +
           ". Where a name is taken, rename one of the two; then move them back into " + target +
           " by hand and copy again.";
}

}  // namespace copy
