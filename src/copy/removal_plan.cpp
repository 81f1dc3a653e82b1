#include "copy/removal_plan.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "copy/target_paths.h"
#include "devices/target_rules.h"
#include "platform/folder_entries.h"
#include "texts/text_format.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

std::string parent_of(const std::string& relative) {
    return fs::path(relative).parent_path().string();
}

std::size_t depth(const std::string& relative) {
    return static_cast<std::size_t>(std::distance(fs::path(relative).begin(), fs::path(relative).end()));
}

// What the pass uses (relative to the target, each as the target's name key)
// and every folder above it.
struct PlannedPaths {
    std::set<std::string> files;
    std::set<std::string> parents;  // the folders the files lie in
    std::set<std::string> folders;  // those and every folder above them; "" is the target itself

    void add_file(std::string key) {
        files.insert(key);
        parents.insert(parent_of(key));
        add_folder(parent_of(key));
    }
    void add_folder(std::string key) {
        while (folders.insert(key).second && !key.empty()) key = parent_of(key);
    }
};

class RemovalPlanner {
public:
    RemovalPlanner(const CopyPlan& plan, const TargetRecord& record, RemovalScope scope)
        : plan_(plan), record_(record), songs_stay_(scope == RemovalScope::SongsStay) {
        const auto add = [this](const std::string& path, void (PlannedPaths::*to)(std::string)) {
            if (const auto relative = relative_to_target(plan_.target, path)) (planned_.*to)(key(*relative));
        };
        for (const PlannedEntry& entry : plan.entries) {
            sources_.insert(entry.source);
            if (!entry.destination.empty()) add(entry.destination, &PlannedPaths::add_file);
            // Gone from there before the emptied folders are removed.
            if (const auto from = relative_to_target(plan_.target, entry.from)) removed_.insert(key(*from));
        }
        if (plan.playlist) add(plan.playlist->path.string(), &PlannedPaths::add_file);
        for (const PlannedFolder& folder : plan.folders) add(folder.path, &PlannedPaths::add_folder);
        songs_left_in_ = planned_.parents;
    }

    Removals plan() {
        // Songs first: what they leave decides the art and the folders. A song
        // goes when its source left the list, and never from a place the plan
        // uses; one the plan moves leaves its place without being removed.
        for (const MadeFile& file : record_) {
            if (file.kind != MadeKind::Song || names_its_source(plan_.target, file) ||
                removed_.contains(key(file.path)))
                continue;
            const bool left = sources_.count(file.source) == 0 && planned_.files.count(key(file.path)) == 0;
            weigh(file, left && !songs_stay_);
        }
        for (const MadeFile& file : record_) {
            if (file.kind == MadeKind::AlbumArt && planned_.files.count(key(file.path)) == 0)
                weigh(file, songs_left_in_.count(parent_of(key(file.path))) == 0);
        }
        std::vector<const MadeFile*> folders;
        for (const MadeFile& file : record_) {
            if (file.kind == MadeKind::Folder && planned_.folders.count(key(file.path)) == 0)
                folders.push_back(&file);
        }
        std::stable_sort(folders.begin(), folders.end(), [](const MadeFile* a, const MadeFile* b) {
            return depth(a->path) > depth(b->path);
        });
        for (const MadeFile* folder : folders) {
            if (state_of(plan_.target, *folder) == MadeState::Ours && emptied(folder->path)) remove(*folder);
        }
        return std::move(removals_);
    }

private:
    std::string key(const std::string& relative) const { return devices::name_key(plan_.rules, relative); }

    // A file no longer wanted goes when it is still as made; a changed one stays and is told.
    void weigh(const MadeFile& file, bool unwanted) {
        const MadeState state = state_of(plan_.target, file);
        if (state == MadeState::Gone) return;
        if (unwanted && state == MadeState::Ours) {
            remove(file);
            removals_.frees += file.size;
            return;
        }
        if (unwanted) removals_.kept_changed.push_back(file);
        if (file.kind == MadeKind::Song) songs_left_in_.insert(parent_of(key(file.path)));
    }

    void remove(const MadeFile& file) {
        removals_.files.push_back(file);
        removed_.insert(key(file.path));
    }

    // Whether nothing but what is removed lies in `folder`.
    bool emptied(const std::string& folder) const {
        const std::vector<std::string> names = platform::listed_entries(fs::path(plan_.target) / folder);
        return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            return removed_.count(key((fs::path(folder) / name).string())) != 0;
        });
    }

    const CopyPlan& plan_;
    const TargetRecord& record_;
    const bool songs_stay_;
    PlannedPaths planned_;
    std::unordered_set<std::string> sources_;  // the sources the pass copies
    Removals removals_;
    std::set<std::string> removed_;        // keys of what is removed or moved away
    std::set<std::string> songs_left_in_;  // folders that keep a song a pass made or this one makes
};

}  // namespace

Removals plan_removals(const CopyPlan& plan, const TargetRecord& record, RemovalScope scope) {
    return RemovalPlanner(plan, record, scope).plan();
}

bool removals_agreed(seams::Dialogs& dialogs, const Removals& removals) {
    const std::size_t songs = removals.songs();
    if (songs == 0) return false;
    // The question names them, so that the user sees what goes.
    constexpr std::size_t most_named = 10;
    std::string question = texts::format_text(
        "%d songs on the target are no longer in the list. Remove them?", {static_cast<std::int64_t>(songs)});
    question += "\r\n";
    std::size_t named = 0;
    for (const MadeFile& file : removals.files) {
        if (file.kind == MadeKind::Song && named++ < most_named) question += "\r\n" + file.path;
    }
    if (songs > most_named)
        question += texts::format_text("\r\nand %d more", {static_cast<std::int64_t>(songs - most_named)});
    return dialogs.message_box(question, "Description", seams::MessageIcon::Question,
                               seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

}  // namespace copy
