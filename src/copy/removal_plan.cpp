#include "copy/removal_plan.h"

#include <algorithm>
#include <set>

#include "copy/target_paths.h"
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

// What the pass writes (relative to the target) and every folder above it.
struct PlannedPaths {
    std::set<std::string> files;
    std::set<std::string> parents;  // the folders the files lie in
    std::set<std::string> folders;  // those and every folder above them; "" is the target itself

    void add_file(const std::string& relative) {
        files.insert(relative);
        parents.insert(parent_of(relative));
        add_folder(parent_of(relative));
    }
    void add_folder(std::string relative) {
        while (folders.insert(relative).second && !relative.empty()) relative = parent_of(relative);
    }
};

PlannedPaths planned_paths(const CopyPlan& plan) {
    PlannedPaths planned;
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.destination.empty()) continue;
        if (const auto relative = relative_to_target(plan.target, entry.destination))
            planned.add_file(*relative);
    }
    if (plan.playlist) {
        if (const auto relative = relative_to_target(plan.target, plan.playlist->path.string()))
            planned.add_file(*relative);
    }
    for (const PlannedFolder& folder : plan.folders) {
        if (const auto relative = relative_to_target(plan.target, folder.path)) planned.add_folder(*relative);
    }
    return planned;
}

class RemovalPlanner {
public:
    RemovalPlanner(const CopyPlan& plan, const TargetRecord& record)
        : target_(plan.target),
          planned_(planned_paths(plan)),
          record_(record),
          songs_left_in_(planned_.parents) {}

    Removals plan() {
        // Songs first: what they leave decides the art and the folders.
        for (const MadeFile& file : record_) {
            if (file.kind == MadeKind::Song) weigh(file, planned_.files.count(file.path) == 0);
        }
        for (const MadeFile& file : record_) {
            if (file.kind == MadeKind::AlbumArt && planned_.files.count(file.path) == 0)
                weigh(file, songs_left_in_.count(parent_of(file.path)) == 0);
        }
        std::vector<const MadeFile*> folders;
        for (const MadeFile& file : record_) {
            if (file.kind == MadeKind::Folder && planned_.folders.count(file.path) == 0)
                folders.push_back(&file);
        }
        std::stable_sort(folders.begin(), folders.end(), [](const MadeFile* a, const MadeFile* b) {
            return depth(a->path) > depth(b->path);
        });
        for (const MadeFile* folder : folders) {
            if (state_of(target_, *folder) == MadeState::Ours && emptied(folder->path)) remove(*folder);
        }
        return std::move(removals_);
    }

private:
    // A file no longer wanted goes when it is still as made; a changed one stays and is told.
    void weigh(const MadeFile& file, bool unwanted) {
        const MadeState state = state_of(target_, file);
        if (state == MadeState::Gone) return;
        if (unwanted && state == MadeState::Ours) {
            remove(file);
            removals_.frees += file.size;
            return;
        }
        if (unwanted) removals_.kept_changed.push_back(file);
        if (file.kind == MadeKind::Song) songs_left_in_.insert(parent_of(file.path));
    }

    void remove(const MadeFile& file) {
        removals_.files.push_back(file);
        removed_.insert(file.path);
    }

    // Whether nothing but what is removed lies in `folder`.
    bool emptied(const std::string& folder) const {
        const std::vector<std::string> names = platform::listed_entries(fs::path(target_) / folder);
        return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            return removed_.count((fs::path(folder) / name).string()) != 0;
        });
    }

    const std::string& target_;
    const PlannedPaths planned_;
    const TargetRecord& record_;
    Removals removals_;
    std::set<std::string> removed_;
    std::set<std::string> songs_left_in_;  // folders that keep a song a pass made or this one makes
};

}  // namespace

Removals plan_removals(const CopyPlan& plan, const TargetRecord& record) {
    return RemovalPlanner(plan, record).plan();
}

bool removals_agreed(seams::Dialogs& dialogs, std::size_t songs) {
    if (songs == 0) return false;
    const std::string question = texts::format_text(
        "%d songs on the target are no longer in the list. Remove them?", {static_cast<std::int64_t>(songs)});
    return dialogs.message_box(question, "Description", seams::MessageIcon::Question,
                               seams::MessageButtons::YesNo) == seams::MessageAnswer::Yes;
}

}  // namespace copy
