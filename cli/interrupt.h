#pragma once
// Ctrl-C (SIGINT) and SIGTERM during long console work: instead of ending the
// process at once, they set a flag that the work polls like the window's
// cancel place, so temporary files are removed and a report is printed.

namespace cli {

// From now on SIGINT and SIGTERM only set the flag.
void break_on_interrupt();

// Whether one of them arrived since break_on_interrupt().
bool interrupted();

}  // namespace cli
