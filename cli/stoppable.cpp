#include "stoppable.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "interrupt.h"

namespace cli {

void run_stoppable(const std::function<void(std::stop_token)>& work) {
    break_on_interrupt();
    std::exception_ptr failure;
    std::atomic<bool> done = false;
    std::jthread worker([&](std::stop_token stop) {
        try {
            work(stop);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    // A signal handler may only set a flag: it is passed on from here.
    while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (interrupted()) worker.request_stop();
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace cli
