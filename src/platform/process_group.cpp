/*
 * Puts a child in a process group of its own, and later kills that whole group with SIGKILL.
 */
#include "platform/process_group.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

void lead_own_process_group() {
    ::setpgid(0, 0);
}

void end_process_group(std::int64_t leader) {
    if (leader > 0) ::kill(-static_cast<pid_t>(leader), SIGKILL);
}

}  // namespace platform
