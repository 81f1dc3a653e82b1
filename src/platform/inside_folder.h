#pragma once
// Reaching a path below a folder one name at a time without following a
// link, on the way or at the end: what a path read from a file on a medium
// names can then only lie inside that folder.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace platform {

// Whether `relative` goes down from a folder: not absolute, not empty, no
// "." or ".." among its names.
bool is_plain_relative(const std::filesystem::path& relative);

// The status of what lies at `relative` inside `root` (itself, not a link's
// target). Nothing when `relative` is not plain, nothing is there, or a link
// or something other than a folder stands on the way.
std::optional<struct ::stat> status_inside(const std::filesystem::path& root, const std::filesystem::path& relative);

// Removes what lies at `relative` inside `root`, reached the same way, when
// `still_wanted` holds for its status at that moment: a file (or a link,
// itself), or a folder when it is empty. The check and the removal work on
// the same opened parent folder, so no link swapped in on the way is
// followed. Fails with no_such_file_or_directory when nothing is there and
// with operation_canceled when `still_wanted` refused it.
std::error_code remove_inside(const std::filesystem::path& root, const std::filesystem::path& relative,
                              const std::function<bool(const struct ::stat&)>& still_wanted);

// Moves the file at `from` inside `root` to `to` inside `root` (a rename on
// the same file system, so it is either still here or already there), both
// reached the same way, when `still_wanted` holds for its status at that
// moment and nothing lies at `to`. Fails with no_such_file_or_directory
// when nothing (or a link on the way) is at `from`, with operation_canceled
// when `still_wanted` refused it, with file_exists when anything is at `to`,
// and with the system's error otherwise (a folder of `to` missing, another
// file system).
std::error_code move_inside(const std::filesystem::path& root, const std::filesystem::path& from,
                            const std::filesystem::path& to,
                            const std::function<bool(const struct ::stat&)>& still_wanted);

}  // namespace platform
