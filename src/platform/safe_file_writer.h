#pragma once
// The one way the program writes a file: the bytes go to a hidden temporary
// name (".name.trackferry-part", beside the destination unless the caller
// names another folder on its file system), and only a complete file is
// renamed to the final name. Whatever ends the process, a file of ours
// exists under its final name only when it is whole; a temporary file that a
// killed process left behind is recognisable and removed by the next writer
// in that folder.
//
// While a writer is open it holds a lock on its temporary file, so a second
// process cleaning the same folder never removes a file that is still being
// written.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

enum class WriteMode {
    // The destination must not exist; if one appears meanwhile, it stays and
    // the commit reports file_exists. A new file is not flushed on its own:
    // a killed process cannot leave it renamed but partial, and callers flush
    // the whole file system before they say the data is on the medium.
    New,
    // An existing destination is replaced in one step; the new file is
    // flushed first (and its folder after the rename), so a crash leaves the
    // old file or the new one, never neither. A new file is left to the
    // caller's flush of the whole file system, as with New. A destination
    // that is a symbolic link has its target replaced.
    Replace,
    // As Replace, and flushed, file and folder, also when nothing of its name
    // existed: the new name is on the medium, whole, once the commit returns.
    // For what a later run reads to learn what was under way (a journal, a
    // cache entry).
    Durable,
};

class SafeFileWriter {
public:
    // Opens the temporary file for `destination`; `permissions` as for open(2)
    // (the process's umask applies). The temporary file goes into
    // `temporary_folder`, which must lie on the destination's file system, or
    // beside the destination when it is empty; in a folder of its own, several
    // writers of one file name each get a name of their own. See error() for
    // failures.
    SafeFileWriter(std::filesystem::path destination, WriteMode mode, mode_t permissions = 0666,
                   const std::filesystem::path& temporary_folder = {});
    ~SafeFileWriter();  // removes the temporary file unless it was committed
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Why the writer failed; a writer with an error writes and commits nothing.
    std::error_code error() const { return error_; }
    bool ok() const { return !error_; }

    // The temporary file, for callers that copy data into it themselves;
    // -1 after a failure.
    int fd() const { return fd_; }
    const std::filesystem::path& destination() const { return destination_; }

    bool write(std::string_view bytes);
    // Records a failure of the caller's own writes into fd().
    void fail(std::error_code error);

    // Modification time of the finished file (copies keep their source's),
    // given to it once it is closed: some file systems (a stick through FUSE)
    // take the time of the last write when the file is closed.
    void set_modification_time(const struct timespec& time) { modification_time_ = time; }

    // Gives the finished file its final name. After a failure nothing is
    // left under either name (an existing destination stays as it was).
    std::error_code commit();

private:
    void remove_temporary();

    std::filesystem::path destination_;
    std::filesystem::path temporary_;
    WriteMode mode_;
    int fd_ = -1;
    std::optional<struct timespec> modification_time_;
    std::error_code error_;
    bool committed_ = false;
};

// The hidden name under which `destination` is written: beside it, or in
// `folder` when one is given; `n` > 1 numbers the name for the n-th writer of
// one file name there.
std::filesystem::path temporary_name_for(const std::filesystem::path& destination,
                                         const std::filesystem::path& folder = {}, int n = 1);

// Whether a file name is one of our temporary names (folder listings leave
// them out: they are never music).
bool is_temporary_name(std::string_view file_name);

// Removes the temporary files that an ended process left in `folder` (not
// those a running writer still holds). Returns how many were removed.
int remove_stale_temporary_files(const std::filesystem::path& folder);

// Creates the file with these bytes when nothing of that name exists, or
// replaces it, its temporary file in `temporary_folder` (beside it when
// empty); throws std::system_error with the path on failure.
void write_file_safely(const std::filesystem::path& file, std::string_view bytes, WriteMode mode,
                       const std::filesystem::path& temporary_folder = {});

}  // namespace platform
