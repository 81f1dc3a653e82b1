#pragma once
// Making one entry's copy on the target: its bytes by its recipe, a check
// that they fit, the copy primitive with the pass's progress and break, and
// the outcome in the entry's report.

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

#include "copy/copy_display.h"
#include "copy/copy_plan.h"
#include "copy/copy_report.h"

namespace copy {

class CopyWriter {
public:
    // Temporary files go into `temporary_folder` (the target's work folder),
    // or beside their copies when it is empty. `report` takes what holds for
    // the whole pass: a full target, a break, a target that went away.
    CopyWriter(const CopyPlan& plan, CopyDisplay& display, std::stop_token stop, CopyReport& report,
               std::filesystem::path temporary_folder);

    // Makes `source`'s copy by `recipe` at `destination`: a new file, or with
    // `replacing` one that takes the place of the file there, which stays
    // whole until the copy is.
    void write(const std::string& source, const Recipe& recipe, const std::filesystem::path& destination,
               bool replacing, EntryReport& result);

    // A fresh copy over the file at `destination`. A converted song the pass
    // did not convert (its copy was there) is converted now when the cache
    // holds no whole conversion of it.
    void replace(const std::string& source, const Recipe& recipe, const std::filesystem::path& destination,
                 EntryReport& result);

    // A new copy the pass did not plan to write (its copy was to be moved
    // there): a converted song is converted first, as for replace.
    void write_unplanned(const std::string& source, const Recipe& recipe,
                         const std::filesystem::path& destination, EntryReport& result);

    // Marks the entry, and the pass, broken by the user.
    void broken(EntryReport& result);

private:
    // Whether a converted song's conversion is in the cache, made now when
    // it is not; the result tells when it cannot be, or a break came.
    bool conversion_ready(const std::string& source, const Recipe& recipe, EntryReport& result);

    const CopyPlan& plan_;
    CopyDisplay& display_;
    std::stop_token stop_;
    CopyReport& report_;
    std::filesystem::path temporary_folder_;
    // Copying what fits, a copy fits only when this much stays free beside it,
    // for what the pass writes after its copies.
    std::int64_t kept_free_;
};

}  // namespace copy
