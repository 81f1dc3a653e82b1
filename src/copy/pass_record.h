#pragma once
// The record on a target (see target_record.h) as one pass keeps it: it
// reads what earlier passes made there, removes what left the list, tells
// whether a file found at an entry's place is one a pass made, and at its end
// writes the record anew with what this pass made.

#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "copy/album_art.h"
#include "copy/copy_plan.h"
#include "copy/copy_report.h"
#include "copy/target_record.h"

namespace copy {

class PassRecord {
public:
    // With `kept` false the target keeps no record (it has no work folder):
    // nothing is read or written, and every file found serves as it is.
    PassRecord(const CopyPlan& plan, bool kept);

    // Whether the target keeps a record.
    bool kept() const { return kept_; }

    // Removes the files the plan found had left the list, each looked at
    // again as it goes (the person may have changed it since); what happened
    // goes into `report`.
    void remove_what_left_the_list(CopyReport& report) const;

    // Then, once the moves are done too, the folders a pass made that they
    // emptied.
    void remove_emptied_folders(CopyReport& report) const;

    // Notes the folders making the plan's folders will make: they are ours.
    void note_missing_folders();

    // Whether a pass made the file at `destination` and it is unchanged since.
    bool made_by_a_pass(const std::string& destination) const;

    // What the record says a pass made at `path`; nothing when it names no song there.
    const MadeFile* earlier_song(const std::string& path) const;

    // A file found at an entry's place that is ours from now on.
    void take(const std::string& destination);

    // Writes the record after the pass: what it copied, moved or took, the
    // album art it made, its playlist and its new folders, with what earlier
    // passes made that is still there (and was not moved). A failure goes
    // into report.record_error.
    void write(CopyReport& report, const std::vector<AlbumArtCopier::Made>& art) const;

private:
    void remove(CopyReport& report, bool folders) const;

    const CopyPlan& plan_;
    bool kept_;
    TargetRecord earlier_;
    std::unordered_map<std::string, const MadeFile*> songs_;  // earlier songs, by the target's name key
    std::set<std::string> taken_;                             // destinations found and ours
    std::vector<std::string> new_folders_;                    // relative to the target
};

}  // namespace copy
