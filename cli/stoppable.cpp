#include "stoppable.h"

#include <chrono>
#include <future>
#include <thread>

#include "interrupt.h"

namespace cli {

void run_stoppable(const std::function<void(std::stop_token)>& work) {
    break_on_interrupt();
    std::packaged_task<void(std::stop_token)> task(work);
    std::future<void> done = task.get_future();
    std::jthread worker(std::move(task));
    // A signal handler may only set a flag: it is passed on from here.
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (interrupted()) worker.request_stop();
    }
    done.get();  // what the work threw
}

}  // namespace cli
