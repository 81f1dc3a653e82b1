#pragma once
// A started program and everything it starts in turn, ended together.

#include <cstdint>

namespace platform {

// Called in a freshly started child before it runs its program: the child
// leads a process group of its own.
void lead_own_process_group();

// Ends the process group led by `leader` at once.
void end_process_group(std::int64_t leader);

}  // namespace platform
