#pragma once
// The empty files with which the target's re-lay fills the gaps in front of
// the work folder's own entry, so that no entry moved back lands in one. A
// filler is removed only where it is what a filler is, an empty regular
// file, under a name the re-lay chose while nothing had that name: a file
// of the person's never goes with them.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace copy {

// Whether `name` is one a filler can have ("TF000001.TMP"): a plain
// upper-case 8.3 name, which takes the fewest slots.
bool is_filler_name(std::string_view name);

enum class LetterCase { Ignored, Kept };

// The first `count` filler names that are none of `avoided`. FAT and exFAT
// take two names that differ in letter case alone for one: choosing, a name
// avoids the folder's every name without regard to it. (The journal's
// previous version avoided only the names it moved, letter case kept.)
std::vector<std::string> filler_names(std::size_t count, const std::vector<std::string>& avoided,
                                      LetterCase letter_case);

// Makes the fillers in `folder`, adding to `made` each it made. A name taken
// meanwhile (a filler a killed run made) keeps what it has.
std::error_code make_fillers(const std::filesystem::path& folder, const std::vector<std::string>& fillers,
                             std::vector<std::string>& made);

// Removes the fillers `made` in this run, and of the others those `folder`
// holds under their own names (its listing shows them so), each only while
// it is an empty regular file and not one of the names in `order`, which
// are the person's.
void remove_fillers(const std::filesystem::path& folder, const std::vector<std::string>& fillers,
                    const std::vector<std::string>& made, const std::vector<std::string>& order);

}  // namespace copy
