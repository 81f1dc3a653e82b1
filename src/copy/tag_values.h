#pragma once
// The tag that names an entry's folder in the tag passes, read from each
// entry's audio summary before the pass is planned.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seams/error_reporter.h"

namespace copy {

enum class TagField { Album, Artist, Genre };

// One value per entry, the entries read on every core. `keep_going` is asked
// on the calling thread before each entry's value is taken, first to last (the
// window lets the user act there); when it says no, the reading stops and
// gives nothing.
std::optional<std::vector<std::string>> read_tag_values(const std::vector<std::string>& entries, TagField field,
                                                        seams::ErrorReporter& errors,
                                                        const std::function<bool()>& keep_going);

}  // namespace copy
