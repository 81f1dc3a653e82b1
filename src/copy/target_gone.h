#pragma once
// Telling a target that stopped answering (a stick pulled, its file system's
// driver ended) from a file that failed on it: after the first, no later
// copy can succeed, so the pass stops there instead of failing file by file.

#include <string>
#include <string_view>
#include <system_error>

namespace copy {

// The reason of every entry the pass did not try once its target was gone.
inline constexpr std::string_view target_gone_reason = "the target is no longer there";

// Whether `error`, met writing to or reading from `target`, means the target
// is gone: no such device (or address), an input/output error, a transport endpoint no
// longer connected (a FUSE driver that ended), or the target folder is no
// longer there.
bool target_gone(const std::string& target, std::error_code error);

}  // namespace copy
