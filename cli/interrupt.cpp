/*
 * SIGINT and SIGTERM handlers only set one sig_atomic_t flag, which interrupted() then reads from
 * ordinary code.
 */
#include "interrupt.h"

#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t flag = 0;

}  // namespace

void break_on_interrupt() {
    std::signal(SIGINT, [](int) { flag = 1; });
    std::signal(SIGTERM, [](int) { flag = 1; });
}

bool interrupted() { return flag != 0; }

}  // namespace cli
