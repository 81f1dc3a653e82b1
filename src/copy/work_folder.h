#pragma once
// The hidden folder at a target's root in which a pass on a medium that keeps
// entries in the order they are made (FAT, exFAT) writes what is not done
// yet: every temporary file (a finished copy is renamed from there into its
// folder, so a folder receives its songs in list order and no longer holds
// a temporary beside them), and the journal of a re-lay. It lies on the
// target's file system, so a rename is all a finished copy needs.
//
// A stick can carry anything under that name: a link that leads off the
// target, or a file. Only a real folder is ever written into.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace copy {

inline constexpr std::string_view work_folder_name = ".trackferry";

std::filesystem::path work_folder_of(const std::string& target);

// Whether the work folder is a real folder (itself, not a link to one).
bool has_real_work_folder(const std::string& target);

// The error open_work_folder gives when something other than a real folder
// stands under the work folder's name.
std::error_code work_folder_refused_error();

// Why nothing is written to a target whose work folder is a link or a file,
// naming it.
std::string work_folder_refusal_text(const std::string& target);

// Makes the work folder (hidden on FAT, too) when it is missing and removes
// the temporary files an ended pass left in it. Fails with
// work_folder_refused_error() when a link or a file has its name.
std::error_code open_work_folder(const std::string& target);

// Removes the work folder when nothing is left in it.
void close_work_folder(const std::string& target);

}  // namespace copy
