#pragma once
// The recent-playlists list behind the "History" menu: the playlists the
// program wrote last, newest first, kept in the settings store between runs.

#include <functional>
#include <string>
#include <vector>

#include "seams/settings_store.h"

namespace app {

class THistoryList {
public:
    // RegPath left at this value means: nothing is loaded or stored.
    static constexpr std::string_view default_reg_path = "Company\\Program Name";

    explicit THistoryList(seams::SettingsStore& store) : store_(store) {}

    std::string RegPath = std::string(default_reg_path);  // below "Software"
    std::string RegKey = "MRUList";
    bool Directories = false;  // entries are existing folders instead of files
    // Told whenever the entries change, so the menu can show them.
    std::function<void()> OnChange;

    // Full paths, newest first.
    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t ItemCount() const { return entries_.size(); }
    int MaxItems() const { return max_items_; }

    // Below 1 nothing happens. Otherwise the oldest entries beyond `n` go; the
    // first assignment loads the stored list.
    void SetMaxItems(int n);

    // Puts the path at the top. Only a path that names an existing file (a
    // folder with Directories) is taken; one already listed moves to the top
    // (paths compare byte for byte); beyond MaxItems the oldest drops out.
    void AddFile(const std::string& path);

    // The stored list: values "File<i>" and "Name<i>" from 0, up to the first
    // index that lacks either; paths whose files have gone are dropped.
    void LoadFromRegistry();
    // Stores the entries (an empty list is never stored) and removes stored
    // values beyond them.
    void SaveToRegistry() const;
    // "Delete history list": forgets the stored list and the entries.
    void DeleteHistory();

    // The caption of an entry: its file name.
    static std::string caption(const std::string& path);

private:
    bool uses_store() const;
    std::string key_path() const;
    void changed();

    seams::SettingsStore& store_;
    std::vector<std::string> entries_;
    int max_items_ = 4;
    bool loaded_ = false;
};

}  // namespace app
