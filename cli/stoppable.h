#pragma once
// Long console work on a thread of its own, stopped by Ctrl-C or SIGTERM at
// any moment through its std::stop_token, as the window's cancel place stops
// a copy: the work ends as it defines and reports what it did.

#include <functional>
#include <stop_token>

namespace cli {

// Runs `work` and waits for it; an exception it throws comes out here.
void run_stoppable(const std::function<void(std::stop_token)>& work);

}  // namespace cli
