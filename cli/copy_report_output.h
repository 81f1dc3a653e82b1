#pragma once
// The end report of `trackferry copy`: a line per entry as text, or one JSON
// object with every list of the report, and the JSON pieces the dry run's
// plan shares with it. A library of its own, so that its tests feed it
// reports made by hand.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "copy/copy_report.h"
#include "json_output.h"

namespace cli {

Json json_or_null(const std::optional<std::string>& text);

// An entry as most lists of the JSON name it.
Json source_and_destination(std::string_view source, std::string_view destination);

// Prints what the pass `command` did on `target`: as text, each entry's line
// ("copied", "replaced", "moved", "already there", "failed", "damaged",
// "left out", "skipped") and what the pass did beside; as JSON, one object
// that also holds `messages` (what the window would show), their "\r\n" line
// breaks as "\n".
void print_report(const copy::CopyReport& report, const std::string& command, const std::string& target,
                  const std::vector<std::string>& messages, bool json, std::ostream& out);

}  // namespace cli
