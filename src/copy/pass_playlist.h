#pragma once
// The playlist a pass writes: opened before anything is copied, so that a
// playlist that cannot be made is known first, and written once the copies
// are done, naming only what is on the target then, and given its name whole.

#include <filesystem>
#include <memory>
#include <vector>

#include "copy/copy_plan.h"
#include "copy/copy_report.h"
#include "platform/safe_file_writer.h"

namespace copy {

class PassPlaylist {
public:
    // `temporary_folder`: the target's work folder, used for a playlist inside the target.
    PassPlaylist(const CopyPlan& plan, std::filesystem::path temporary_folder);

    // Opens the playlist's temporary file. A playlist the pass needs throws
    // std::system_error (with its path) when it cannot be made; one it can do
    // without says why in the report and is left out.
    bool open(CopyReport& report);

    // Writes, in list order, the lines of the entries as `placed` (their
    // places now) whose copies `report` finds on the target, and gives the
    // playlist its name; such entries without a line are told, and so is a
    // playlist that cannot be written then.
    void write(const std::vector<Placement>& placed, CopyReport& report);

private:
    // Throws `error` with the playlist's path for a playlist the pass needs, else tells it.
    void fail(std::error_code error, CopyReport& report) const;

    const CopyPlan& plan_;
    std::filesystem::path temporary_folder_;
    std::unique_ptr<platform::SafeFileWriter> writer_;
};

}  // namespace copy
