/*
 * Keeps a newest-first list of existing paths, at most max_items_ long, and mirrors it in the
 * settings store under RegPath\RegKey as paired File<i> and Name<i> values. The first accepted
 * SetMaxItems call loads the stored list once, feeding each path through AddFile, so loaded
 * entries are filtered, deduplicated and capped like added ones. Each change to the entries
 * reaches OnChange through changed().
 */
#include "app/history_list.h"

#include <algorithm>
#include <filesystem>

namespace app {

// Takes the text after the last '/', or the whole path when there is none: "/music/mix.m3u" gives
// "mix.m3u".
std::string THistoryList::caption(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool THistoryList::uses_store() const { return !RegPath.empty() && RegPath != default_reg_path; }

std::string THistoryList::key_path() const { return RegPath + "\\" + RegKey; }

void THistoryList::changed() {
    if (OnChange) OnChange();
}

// The cap is set before the first load, so loaded entries already honour it; loaded_ keeps that
// load to one time however often the cap changes.
void THistoryList::SetMaxItems(int n) {
    if (n < 1) return;
    max_items_ = n;
    if (entries_.size() > static_cast<std::size_t>(n)) {
        entries_.resize(static_cast<std::size_t>(n));
        changed();
    }
    if (!loaded_) {
        loaded_ = true;
        LoadFromRegistry();
    }
}

void THistoryList::AddFile(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    const bool wanted = Directories ? std::filesystem::is_directory(status) : std::filesystem::is_regular_file(status);
    if (ec || !wanted) return;
    // An entry already listed is rotated to the front, keeping the others' order: [a, b, c] with c
    // added becomes [c, a, b], and the size stays the same.
    if (const auto found = std::find(entries_.begin(), entries_.end(), path); found != entries_.end()) {
        std::rotate(entries_.begin(), found, found + 1);
    } else {
        entries_.insert(entries_.begin(), path);
        if (entries_.size() > static_cast<std::size_t>(max_items_)) entries_.pop_back();
    }
    changed();
}

void THistoryList::LoadFromRegistry() {
    if (!uses_store()) return;
    std::vector<std::string> stored;
    for (std::size_t i = 0;; ++i) {
        const auto file = store_.value(key_path(), "File" + std::to_string(i));
        const auto name = store_.value(key_path(), "Name" + std::to_string(i));
        if (!file || !name) break;
        stored.push_back(*file);
    }
    // Oldest first, so that value 0 ends at the top; captions come from the paths.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) AddFile(*it);
}

void THistoryList::SaveToRegistry() const {
    if (entries_.empty() || !uses_store()) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        store_.set_value(key_path(), "File" + std::to_string(i), entries_[i]);
        store_.set_value(key_path(), "Name" + std::to_string(i), caption(entries_[i]));
    }
    // Values left from a longer stored list are removed up to the first missing File index: four
    // stored and two entries now removes indices 2 and 3.
    for (std::size_t i = entries_.size(); store_.value(key_path(), "File" + std::to_string(i)); ++i) {
        store_.remove(key_path(), "File" + std::to_string(i));
        store_.remove(key_path(), "Name" + std::to_string(i));
    }
}

void THistoryList::DeleteHistory() {
    if (uses_store()) store_.remove_key(key_path());
    entries_.clear();
    changed();
}

}  // namespace app
